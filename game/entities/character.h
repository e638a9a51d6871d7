#pragma once
// The driver lives with the other drivers.
#include "game/entities/characters/character.h"
