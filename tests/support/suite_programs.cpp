/*
 * Copies the entries whose dialogs flag is set, in list order.
 */
#include "support/suite_programs.h"

std::vector<SuiteProgram> dialog_programs() {
    std::vector<SuiteProgram> dialogs;
    for (const SuiteProgram& p : suite_programs())
        if (p.dialogs) dialogs.push_back(p);
    return dialogs;
}
