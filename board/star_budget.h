// The star budgets of a level from its fewest quarter turns, as the shipped levels have them: three
// stars for the optimum, two and one for a margin of about a third of it above (at least one and two
// more moves). Written as the level table writes them, e.g. "4|6|8".
#pragma once
#include <array>
#include <string>

std::array<int, 3> StarBudgets(int optimum);
std::string StarBudgetText(const std::array<int, 3>& budgets);
