// The desired yearly income after retirement as the getting-started wizard took it; the retirement planner's
// presets read it. A value of the running program beside the settings, never saved (the saved setting is
// gDefaultDesiredRetirementIncome).
#pragma once

extern double gRetirementIncomeRequirement;
