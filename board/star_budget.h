// The star budgets of a level from its fewest quarter turns, one rule for every level: three stars for
// the optimum; one star for a margin above it of the larger of 3 and half the optimum (rounded up), so
// at least optimum + 3 and at least 1.5 x optimum; two stars half way between, rounded up. Optimum 4
// gives 4|6|7, optimum 10 gives 10|13|15. Written as the level table writes them, e.g. "4|6|7".
#pragma once
#include <array>
#include <string>
#include <vector>

std::array<int, 3> StarBudgets(int optimum);
// How budgets break the rule, one line per part (empty when they keep it); a one-star budget wider
// than the rule's is allowed, the two-star budget then half way to it.
std::vector<std::string> StarBudgetProblems(const std::array<int, 3>& budgets, int optimum);
std::string StarBudgetText(const std::array<int, 3>& budgets);
