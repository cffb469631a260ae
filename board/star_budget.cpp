/*
 * Derives a level's three budgets from its optimum, lists where given budgets break the rule, and
 * writes them as text. Whole-number division rounds down, so 1 is added before halving to round
 * up.
 */
#include "board/star_budget.h"

#include <algorithm>

std::array<int, 3> StarBudgets(int optimum) {
    // Optimum 7 gives margin 4 and budgets 7, 9 and 11; up to optimum 6 the margin stays 3.
    const int margin = std::max(3, (optimum + 1) / 2);
    return {optimum, optimum + (margin + 1) / 2, optimum + margin};
}

std::vector<std::string> StarBudgetProblems(const std::array<int, 3>& b, int optimum) {
    std::vector<std::string> problems;
    if (b[0] != optimum)
        problems.push_back("three-star budget " + std::to_string(b[0]) + " is not the optimum " +
                           std::to_string(optimum));
    if (b[2] < optimum + 3)
        problems.push_back("one-star budget " + std::to_string(b[2]) + " is less than the optimum + 3 (" +
                           std::to_string(optimum + 3) + ")");
    // Both sides are doubled to avoid fractions: for optimum 7, a budget of 10 fails as 20 < 21,
    // and 11 is asked for.
    if (2 * b[2] < 3 * optimum)
        problems.push_back("one-star budget " + std::to_string(b[2]) + " is less than 1.5 x the optimum (" +
                           std::to_string((3 * optimum + 1) / 2) + ")");
    const int two = optimum + (b[2] - optimum + 1) / 2;
    if (b[1] != two)
        problems.push_back("two-star budget " + std::to_string(b[1]) + " is not half way to the one-star budget (" +
                           std::to_string(two) + ")");
    return problems;
}

std::string StarBudgetText(const std::array<int, 3>& budgets) {
    return std::to_string(budgets[0]) + "|" + std::to_string(budgets[1]) + "|" + std::to_string(budgets[2]);
}
