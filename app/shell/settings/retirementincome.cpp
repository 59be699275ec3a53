/*
 * Holds one program-wide number, which is zero until set.
 */
#include "retirementincome.h"

double gRetirementIncomeRequirement = 0;
