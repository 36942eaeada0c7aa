#include "gfx/bitmap.h"
#include "gfx/picture.h"

void del(bitmap*& ptr) {
    delete ptr;
    ptr = nullptr;
}

void del(noise*& ptr) {
    delete ptr;
    ptr = nullptr;
}

void del(picture*& ptr) {
    delete ptr;
    ptr = nullptr;
}
