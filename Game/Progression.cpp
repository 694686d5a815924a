#include "Game/Progression.h"

void Progression::Update() {}

void Progression::RunStep() {}
