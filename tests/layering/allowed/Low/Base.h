#pragma once
#include "High/Top.h" // points up, but the exceptions list names it
