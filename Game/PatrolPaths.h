#pragma once

// Patrol paths of the passers-by.
class PatrolPaths
{
public:
    static PatrolPaths& Instance();
    void Load();
};
