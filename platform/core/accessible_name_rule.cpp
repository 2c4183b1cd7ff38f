#include "platform/core/accessible_name_rule.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

constexpr int char_width = 4;        // a dialog unit is a quarter of the font's mean character width
constexpr size_t unit_length = 6;    // "arcsec"
constexpr int unit_gap = 8;          // a unit starts within two characters of its field
constexpr int line_gap = 4;          // the lines of one caption are at most this far apart
constexpr int word_gap = 8;          // two texts of one caption on a row, at most two characters apart
constexpr uint32_t ss_type_mask = 0x1F, ss_center = 0x1, ss_right = 0x2;

struct Span {
    int left, right;
};
bool overlap(Span a, Span b) { return a.left < b.right && b.left < a.right; }

// A control with what the rule reads of it: its text as shown and where
// that text shows (its characters at the mean width, placed in the
// rectangle by the static's alignment).
struct Item {
    const LayoutControl* c;
    std::string shown;
    Span span;
    bool text;  // a static with text: a caption or a unit
    int top() const { return c->y; }
    int bottom() const { return c->y + c->height; }
    int middle() const { return c->y + c->height / 2; }
    bool ends_with_colon() const { return !shown.empty() && shown.back() == ':'; }
};

Item item_of(const LayoutControl& c) {
    Item it{&c, parse_mnemonic(c.text).text, {c.x, c.x + c.width}, false};
    if (c.kind != LayoutKind::static_text) return it;
    it.text = !it.shown.empty();
    int w = std::min(c.width, int(it.shown.size()) * char_width);
    uint32_t align = c.style & ss_type_mask;
    int left = align == ss_center ? c.x + (c.width - w) / 2 : align == ss_right ? c.x + c.width - w : c.x;
    it.span = {left, left + w};
    return it;
}

// Two controls share a row when the middle of either lies within the other's height.
bool same_row(const Item& a, const Item& b) {
    auto within = [](int y, const Item& i) { return y >= i.top() && y < i.bottom(); };
    return within(a.middle(), b) || within(b.middle(), a);
}

class Layout {
public:
    explicit Layout(const std::vector<LayoutControl>& controls) {
        items_.reserve(controls.size());
        for (const LayoutControl& c : controls) items_.push_back(item_of(c));
        owner_.reserve(controls.size());
        for (int u = 0; u < count(); ++u) owner_.push_back(field_of_unit(u));
    }
    int count() const { return int(items_.size()); }
    const Item& at(int k) const { return items_[size_t(k)]; }
    bool is_edit(int k) const { return at(k).c->kind == LayoutKind::edit; }
    int owner(int k) const { return owner_[size_t(k)]; }
    // A text that can caption: a static with text that is no unit.
    bool captions(int k) const { return at(k).text && owner(k) < 0; }

    // The field a short text beside it belongs to: the one it follows on
    // its row, else the one it precedes; -1 for no unit.
    int field_of_unit(int u) const {
        const Item& t = at(u);
        if (!t.text || t.shown.size() > unit_length || t.ends_with_colon()) return -1;
        int after = -1, before = -1, after_gap = unit_gap + 1, before_gap = unit_gap + 1;
        for (int f = 0; f < count(); ++f) {
            if (!is_edit(f) || !same_row(t, at(f))) continue;
            int gap = t.span.left - at(f).span.right;
            if (gap >= 0 && gap < after_gap) after = f, after_gap = gap;
            gap = at(f).span.left - t.span.right;
            if (gap >= 0 && gap < before_gap) before = f, before_gap = gap;
        }
        return after >= 0 ? after : before;
    }

    // The nearest caption left of field f on its row.
    int row_caption(int f) const {
        int best = -1;
        for (int k = 0; k < count(); ++k)
            if (captions(k) && same_row(at(k), at(f)) && at(k).span.left < at(f).span.left &&
                (best < 0 || at(k).span.right > at(best).span.right))
                best = k;
        return best;
    }

    // The control just above field f in its column, units and group boxes
    // (which enclose it) aside: f's caption when it is a caption.
    int column_caption(int f) const {
        int best = -1, best_overlap = 0;
        for (int k = 0; k < count(); ++k) {
            const Item& c = at(k);
            bool empty_static = c.c->kind == LayoutKind::static_text && !c.text;
            if (k == f || c.c->kind == LayoutKind::group_box || owner(k) >= 0 || empty_static) continue;
            if (c.middle() >= at(f).top() || !overlap(c.span, at(f).span)) continue;
            int width = std::min(c.span.right, at(f).span.right) - std::max(c.span.left, at(f).span.left);
            if (best < 0 || c.bottom() > at(best).bottom() || (c.bottom() == at(best).bottom() && width > best_overlap))
                best = k, best_overlap = width;
        }
        return best >= 0 && captions(best) ? best : -1;
    }

    // The nearest caption before field f in template order, else the first after it.
    int order_caption(int f) const {
        for (int k = f - 1; k >= 0; --k)
            if (captions(k)) return k;
        for (int k = f + 1; k < count(); ++k)
            if (captions(k)) return k;
        return -1;
    }

    // The text that reads just before caption line c, as part of the same
    // caption: the line right above it, or the text right before it on its
    // row, when that does not end with a colon; -1 for none.
    int line_before(int c) const {
        const Item& line = at(c);
        for (int k = 0; k < count(); ++k) {
            const Item& t = at(k);
            if (k == c || !captions(k) || t.ends_with_colon()) continue;
            int above = line.top() - t.bottom(), left = line.span.left - t.span.right;
            if (t.middle() < line.top() && above >= -1 && above <= line_gap && overlap(t.span, line.span)) return k;
            if (same_row(t, line) && left >= 0 && left <= word_gap) return k;
        }
        return -1;
    }

private:
    std::vector<Item> items_;
    std::vector<int> owner_;  // the field each unit belongs to, -1 for no unit
};

}  // namespace

Mnemonic parse_mnemonic(const std::string& caption) {
    Mnemonic m;
    m.text.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != '&' && m.underline < 0) {
                m.underline = int(m.text.size());
                m.letter = char(std::tolower(static_cast<unsigned char>(caption[i])));
            }
        }
        m.text += caption[i];
    }
    return m;
}

NameParts name_parts(const std::vector<LayoutControl>& controls, int index) {
    NameParts parts;
    if (index < 0 || index >= int(controls.size())) return parts;
    if (controls[size_t(index)].kind != LayoutKind::edit) {
        parts.caption.push_back(index);
        return parts;
    }
    Layout layout(controls);
    int first = layout.row_caption(index);
    if (first < 0) first = layout.column_caption(index);
    if (first < 0) first = layout.order_caption(index);
    // Each line before is higher or further left, so the lines end; the
    // count bounds them all the same.
    for (int k = first; k >= 0 && parts.caption.size() < controls.size(); k = layout.line_before(k))
        parts.caption.insert(parts.caption.begin(), k);
    // Units left to right (a field has one or two).
    for (int u = 0; u < layout.count(); ++u) {
        if (layout.owner(u) != index) continue;
        auto at = parts.units.begin();
        while (at != parts.units.end() && controls[size_t(*at)].x <= controls[size_t(u)].x) ++at;
        parts.units.insert(at, u);
    }
    return parts;
}

std::string name_of_parts(const std::vector<LayoutControl>& controls, const NameParts& parts) {
    std::string name;
    auto add = [&](int k) {
        std::string text = parse_mnemonic(controls[size_t(k)].text).text;
        if (text.empty()) return;
        if (!name.empty()) name += ' ';
        name += text;
    };
    for (int k : parts.caption) add(k);
    for (int k : parts.units) add(k);
    return name;
}

}  // namespace platform
