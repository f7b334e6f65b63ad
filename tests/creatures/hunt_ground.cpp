// The hunt tests' hunting ground, built into this program too: the creature tests shoot at it.
#include "hunt/hunt_fixture.cpp"
