// Plane geometry for the drawing code.
#include "platform/coord.h"

#include <algorithm>
#include <cmath>

#include "platform/math_constants.h"

namespace korvel::coord {

namespace {

// cos and sin of an angle in degrees, exact at multiples of 90 degrees.
void CosSin(double angle, double& c, double& s)
{
    double a = std::fmod(angle, 360.0);
    if (a < 0) {
        a += 360.0;
    }
    if (a == 0.0) {
        c = 1; s = 0;
    } else if (a == 90.0) {
        c = 0; s = 1;
    } else if (a == 180.0) {
        c = -1; s = 0;
    } else if (a == 270.0) {
        c = 0; s = -1;
    } else {
        const double r = a * Pi / 180.0;
        c = std::cos(r);
        s = std::sin(r);
    }
}

bool InRect(double x, double y, double xmin, double ymin, double xmax, double ymax)
{
    return x >= xmin && x <= xmax && y >= ymin && y <= ymax;
}

}  // namespace

void Rotate(double cx, double cy, double angle, double& x, double& y)
{
    double c = 0, s = 0;
    CosSin(angle, c, s);
    const double dx = x - cx;
    const double dy = y - cy;
    x = cx + dx * c - dy * s;
    y = cy + dx * s + dy * c;
}

void CalcMove(double x0, double y0, double fromX, double fromY, double toX, double toY, double distance,
              double& outX, double& outY)
{
    const double dx = toX - fromX;
    const double dy = toY - fromY;
    const double length = std::hypot(dx, dy);
    if (length == 0.0) {
        outX = x0;
        outY = y0;
        return;
    }
    outX = x0 + distance * dx / length;
    outY = y0 + distance * dy / length;
}

double LinePointDist(double x1, double y1, double x2, double y2, double px, double py)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0.0) {
        return std::hypot(px - x1, py - y1);
    }
    // Foot of the perpendicular as a fraction of the segment, held to its ends.
    const double t = std::clamp(((px - x1) * dx + (py - y1) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

int Clipping(double x1, double y1, double x2, double y2, double xmin, double ymin, double xmax, double ymax,
             Segment* inside)
{
    if (xmin > xmax) {
        std::swap(xmin, xmax);
    }
    if (ymin > ymax) {
        std::swap(ymin, ymax);
    }
    const bool firstIn = InRect(x1, y1, xmin, ymin, xmax, ymax);
    const bool secondIn = InRect(x2, y2, xmin, ymin, xmax, ymax);
    if (firstIn && secondIn) {
        if (inside != nullptr) {
            *inside = {x1, y1, x2, y2};
        }
        return kClipInside;
    }

    // Liang-Barsky: the part of the parameter range [0, 1] inside all four
    // half-planes of the rectangle.
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
    double t0 = 0.0;
    double t1 = 1.0;
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) {
                return kClipOutside;  // parallel to this edge and beyond it
            }
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) {
            return kClipOutside;
        }
    }
    if (inside != nullptr) {
        *inside = {firstIn ? x1 : x1 + t0 * dx, firstIn ? y1 : y1 + t0 * dy,
                   secondIn ? x2 : x1 + t1 * dx, secondIn ? y2 : y1 + t1 * dy};
    }
    if (firstIn) {
        return kClipSecondOut;
    }
    if (secondIn) {
        return kClipFirstOut;
    }
    return kClipBothOut;
}

}  // namespace korvel::coord
