#pragma once

#include "ai/computer_player.h"
