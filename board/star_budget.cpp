#include "board/star_budget.h"

#include <algorithm>

std::array<int, 3> StarBudgets(int optimum) {
    const int margin = std::max(1, (optimum + 2) / 3);
    return {optimum, optimum + margin, optimum + margin + std::max(2, margin)};
}

std::string StarBudgetText(const std::array<int, 3>& budgets) {
    return std::to_string(budgets[0]) + "|" + std::to_string(budgets[1]) + "|" + std::to_string(budgets[2]);
}
