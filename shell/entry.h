#pragma once

// The program, whatever back end is installed.
int marvolan_main(int argc, char** argv);
