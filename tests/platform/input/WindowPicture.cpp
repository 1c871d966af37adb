/*
 * Copies what the X server holds for a window into plain RGBA bytes, then counts the pixels near a
 * colour. Grab opens its own display connection and closes it before returning, so Count works on
 * the copy alone. A null display or image leaves the picture 0 by 0 with no bytes, and Count then
 * gives 0.
 */
#include "WindowPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace paddock::test {

namespace {
// Counts the zero bits below the lowest set bit: 0xff0000 gives 16. The check for a non-zero mask
// ends the loop for 0, which has no bit to find.
int Shift(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}
}  // namespace

WindowPicture WindowPicture::Grab(unsigned long window) {
    WindowPicture p;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return p;
    XWindowAttributes a;
    if (XGetWindowAttributes(d, window, &a)) {
        XImage* img = XGetImage(d, window, 0, 0, static_cast<unsigned>(a.width),
                                static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
        if (img) {
            p.width = a.width;
            p.height = a.height;
            p.rgba.resize(static_cast<size_t>(a.width) * static_cast<size_t>(a.height) * 4);
            const int rs = Shift(img->red_mask), gs = Shift(img->green_mask),
                      bs = Shift(img->blue_mask);
            size_t i = 0;
            for (int y = 0; y < a.height; ++y) {
                for (int x = 0; x < a.width; ++x) {
                    const unsigned long px = XGetPixel(img, x, y);
                    p.rgba[i++] = static_cast<uint8_t>((px & img->red_mask) >> rs);
                    p.rgba[i++] = static_cast<uint8_t>((px & img->green_mask) >> gs);
                    p.rgba[i++] = static_cast<uint8_t>((px & img->blue_mask) >> bs);
                    p.rgba[i++] = 255;
                }
            }
            XDestroyImage(img);
        }
    }
    XCloseDisplay(d);
    return p;
}

int WindowPicture::Count(Color colour, int tolerance) const {
    // Adding 0.5 makes the cast round to nearest: 0.5 gives 127.5 + 0.5 = 128.
    const int want[3] = {static_cast<int>(colour.r * 255 + 0.5f),
                         static_cast<int>(colour.g * 255 + 0.5f),
                         static_cast<int>(colour.b * 255 + 0.5f)};
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        bool near = true;
        // The bound is exclusive: at 24, a difference of 23 counts and 24 does not. Alpha is not
        // compared.
        for (int k = 0; k < 3; ++k) near = near && std::abs(rgba[i + k] - want[k]) < tolerance;
        n += near;
    }
    return n;
}

}  // namespace paddock::test
