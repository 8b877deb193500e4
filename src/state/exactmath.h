// Mathematics the rules need beyond + - * / and the square root, computed by our own code: a C
// library rounds such functions its own way, and a result that reaches the state must have the
// same bits on every machine, or a recording made on one would play another game on another.
#pragma once

// atan2(y, x) in radians, in (-pi, pi], with the C library's signs and ends (zeros, infinities,
// NaN). Arguments are floats, as the state holds them. Built from + - * / alone, exactly
// rounded on every machine, to within about 2^-68 of the true angle before the one rounding to
// double: the same double as the correctly rounded one except in rare ties, and so as glibc's.
double exactatan2(float y, float x);
