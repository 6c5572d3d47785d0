/*
 * Defines the three-float vector that boxes and matrices build on, with exact float comparison.
 */
#ifndef KORVANE_HSVECTOR3_H
#define KORVANE_HSVECTOR3_H

class hsStream;

/// Three floats: a direction or, as hsPoint3, a position.
struct hsVector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    hsVector3() = default;
    hsVector3(float px, float py, float pz) : x(px), y(py), z(pz) {}

    bool operator==(const hsVector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const hsVector3& o) const { return !(*this == o); }

    void read(hsStream* stream);
    void write(hsStream* stream) const;
};

// An alias, not a separate type, so overloads cannot tell a point from a direction.
typedef hsVector3 hsPoint3;

#endif
