#pragma once

// The five balls in box coordinates: x and y span -250..250, z spans -500 (the back
// wall) to 0 (the open side).
struct Ball {
  float x, y, z;    // centre
  float dx, dy, dz; // direction; a step moves the centre by velocity times this
};

constexpr int numBalls = 5;

// The tests read balls, velocity and radius out of the running program's memory by these
// symbol names (tests/support/process_memory.*): keep them global and outside any
// namespace, where a variable's symbol is its plain name, or rename them there too.
extern Ball balls[numBalls];

// Live settings, written only by the control panel and read afresh at every use.
// Their ranges and starting values are in settings.h.
extern float velocity; // speed factor
extern int radius;     // radius of every ball

// Writes the starting table: the five balls on a line parallel to z, 70 apart.
void initBalls();

// Moves ball i by one step, then reverses each direction component that carries it
// further beyond a wall limit.
void stepBall(int i);

// One contact pass over all pairs in index order: a touching pair gets directions that
// point apart. A later pair overwrites what an earlier one wrote.
void collideBalls();

// Ball i's share of a frame: its step, then one contact pass over all pairs. A frame
// advances the balls in index order, so ball i is tested against balls i+1..4 at their
// positions of the previous frame.
void advanceBall(int i);
