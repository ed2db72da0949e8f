#pragma once

namespace kav {

// Half away from zero at `decimals` places (0..8), after adding 0.000000001 so
// that a value lying on a half rounds upward even when binary floating point
// stores it a hair below. The same function is registered in SQL as roundto()
// and behind round(), so program and SQL always agree.
double roundTo(double value, int decimals);

// Half away from zero without the added epsilon (SQL round()).
double roundHalfAway(double value, int decimals);

}  // namespace kav
