#ifndef KORVANE_HSQUAT_H
#define KORVANE_HSQUAT_H

class hsStream;

/// A rotation quaternion, stored and streamed in the order x, y, z, w.
struct hsQuat {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    hsQuat() = default;
    hsQuat(float qx, float qy, float qz, float qw) : x(qx), y(qy), z(qz), w(qw) {}

    bool operator==(const hsQuat& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const hsQuat& o) const { return !(*this == o); }

    void read(hsStream* stream);
    void write(hsStream* stream) const;
};

#endif
