#include "engine/pres/ColorsMap.h"

// Until the application fills it every colour resolves to palette index 0.
std::uint32_t _anSp57ColorsMap[kSp57ColorsMapSize] = {};
