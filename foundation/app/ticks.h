#pragma once
// Busy waits and the runtime library's random numbers.

// Waits until n ticks of 10 ms have passed, without handling events.
void WaitTicks(int n);
// A number from lo to hi, both included, from the runtime library's generator;
// lo when hi is below lo.
int RandomInRange(int lo, int hi);
// Seeds the runtime library's generator with the current time.
void SeedRandom();
