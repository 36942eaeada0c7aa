#pragma once

enum command { None, Enter, Exit, Up, Down, Left, Right };
