// A dialog's control ids to the first control with each id: open addressing
// in a power-of-two table, so a lookup is a multiply, a shift and a probe or
// two, where a node-based map divides by its bucket count and chases a node.
#pragma once

#include <cstdint>
#include <vector>

struct HWND__;

namespace platform {

class ControlIndex {
public:
    // Keeps the first control given for an id; a null control is ignored.
    void insert(int id, HWND__* control) {
        if (!control) return;
        // Grows before more than half the slots would be used (index_of's probe relies on it).
        if (2 * (count_ + 1) > slots_.size()) grow();
        Slot& s = slots_[index_of(id)];
        if (s.control) return;
        s = {id, control};
        ++count_;
    }

    HWND__* find(int id) const {
        if (slots_.empty()) return nullptr;
        return slots_[index_of(id)].control;
    }

private:
    struct Slot {
        int id = 0;
        HWND__* control = nullptr;  // null: the slot is empty
    };

    // The slot of `id`, or the empty one where it would go.
    size_t index_of(int id) const {
        const size_t mask = slots_.size() - 1;
        size_t k = size_t((std::uint32_t(id) * 0x9E3779B1u) >> shift_) & mask;
        // Ends: at most half the slots are used (insert grows the table
        // first), so the probe meets an empty slot.
        while (slots_[k].control && slots_[k].id != id) k = (k + 1) & mask;
        return k;
    }

    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.resize(old.empty() ? 16 : old.size() * 2);
        shift_ = 32;
        for (size_t n = slots_.size(); n > 1; n >>= 1) --shift_;
        count_ = 0;
        for (const Slot& s : old)
            if (s.control) insert(s.id, s.control);
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
    int shift_ = 32;  // 32 less the table's size in bits: the hash's top bits index it
};

}  // namespace platform
