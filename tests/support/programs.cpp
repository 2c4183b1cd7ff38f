/*
 * Copies the entries without the console flag, keeping their registered order.
 */
#include "support/programs.h"

std::vector<SuiteProgram> dialog_programs() {
    std::vector<SuiteProgram> dialogs;
    for (const SuiteProgram& p : suite_programs())
        if (!p.console) dialogs.push_back(p);
    return dialogs;
}
