#pragma once
#include "High/Top.h" // points up: the check must refuse it
