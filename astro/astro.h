// The astronomy core in one include: day number, Sun, planets, perturbations,
// geocentric position and its display split, appearance, Moon.
#pragma once

#include "astro/angles.h"
#include "astro/appearance.h"
#include "astro/constants.h"
#include "astro/day_number.h"
#include "astro/geocentric.h"
#include "astro/moon.h"
#include "astro/orbit.h"
#include "astro/perturbations.h"
#include "astro/planets.h"
#include "astro/sexagesimal.h"
#include "astro/sun.h"
