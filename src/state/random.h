// The game's random numbers. Every draw is part of the rules: one input script replays the same
// game only while every machine draws the same numbers in the same order, so the generator is
// our own, with its every step fixed, and its state is the game's (`seed` carries it over).
#pragma once

// A whole number from the smaller to the larger argument, both included; one draw.
int RandomInt(int a, int b);
// A real from the smaller argument (included) to the larger (excluded); one draw.
double RandomReal(double a, double b);
// Sets and reads the generator's state; a seed of 0 or 2^31 - 1 starts it afresh.
void SeedRandom(int s);
int CurrentSeed();
