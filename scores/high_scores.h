#pragma once

void high_scores();
