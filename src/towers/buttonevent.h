// The twelve random events set off by the tower panel's button.
#pragma once

void buttonevent();
