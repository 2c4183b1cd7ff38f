#include "support/suite_programs.h"

const std::vector<SuiteProgram>& suite_programs() {
    static const std::vector<SuiteProgram> programs = {
        {"Skydeck", "launcher/Skydeck", "Skydeck", true},
        {"Zoomet2", "calculators/Zoomet2", "Calculators/Zoomet2", true},
        {"Spanzo2", "calculators/Spanzo2", "Calculators/Spanzo2", true},
        {"Ratiox2", "calculators/Ratiox2", "Calculators/Ratiox2", true},
        {"Pupillo2", "calculators/Pupillo2", "Calculators/Pupillo2", true},
        {"Skypatch2", "calculators/Skypatch2", "Calculators/Skypatch2", true},
        {"Photra2", "calculators/Photra2", "Calculators/Photra2", true},
        {"Twinnar2", "calculators/Twinnar2", "Calculators/Twinnar2", true},
        {"Resolva2", "calculators/Resolva2", "Calculators/Resolva2", true},
        {"Cratex2", "calculators/Cratex2", "Calculators/Cratex2", true},
        {"Lumvex2", "calculators/Lumvex2", "Calculators/Lumvex2", true},
        {"Dimrin2", "calculators/Dimrin2", "Calculators/Dimrin2", true},
        {"Kalendo2", "calculators/Kalendo2", "Calculators/Kalendo2", true},
        {"Orbitra2", "calculators/Orbitra2", "Calculators/Orbitra2", true},
        {"Wandrel", "ephemeris/Wandrel", "Calculators/Wandrel", true},
        {"Moon", "moon/Moon", "Calculators/Moon", true},
        {"Horizal", "console", "Calculators/Horizal2", false},
        {"Orbiview2", "downloaders/Orbiview2", "Calculators/Orbiview2", true},
        {"Coronet2", "downloaders/Coronet2", "Calculators/Coronet2", true},
        {"Ovalcast2", "downloaders/Ovalcast2", "Calculators/Ovalcast2", true},
    };
    return programs;
}

std::vector<SuiteProgram> dialog_programs() {
    std::vector<SuiteProgram> dialogs;
    for (const SuiteProgram& p : suite_programs())
        if (p.dialogs) dialogs.push_back(p);
    return dialogs;
}
