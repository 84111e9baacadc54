// kit_models.cpp -- the sample models: each is put together from a few solids (boxes,
// prisms and cones, gable roofs, blades) in model units of 1/256 m, with +x the model's front
// and +z up. Parts are stacked only in height, so the top-down outline is the same whether
// the vertices are stored absolute or part-relative. Mesh 0 is the detailed level; mesh 1 a
// coarse block of the same size.
#include <cmath>
#include <cstdio>

#include "tools/datakit/kit.h"

namespace {

// Builds a two-level model from a shape name and a size. The size is scaled to model units, the
// shape's branch appends solids to one or two parts, and a plain box is added as the second level.
// The solid builders only append to the part they are given, so several can share one part, and
// each counts its indices from the vertices already there. Vertices are always given in model
// space, even in a part that has its own height; the 3DI writer subtracts the part's position when
// the mesh is not absolute.
constexpr double PI = 3.14159265358979323846;
// The 3DI writer stores coordinates in 16 bits, so a model has to stay within about 128 m of its
// origin on each axis.
constexpr int M = 256;  // model units per metre

// Adds a quad a-b-c-d as two triangles whose shared diagonal a-c is hidden.
void Quad(KIT_PART& p, int a, int b, int c, int d) {
  p.triangles.push_back({{a, b, c}, 0x8});  // edge 2-0 (c-a) hidden
  p.triangles.push_back({{a, c, d}, 0x2});  // edge 0-1 (a-c) hidden
}

// Rounds to the nearest model unit and returns the new vertex's index within this part, which is
// what triangles refer to.
int Vertex(KIT_PART& p, double x, double y, double z) {
  p.vertices.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                        static_cast<int>(std::lround(z))});
  return static_cast<int>(p.vertices.size()) - 1;
}

// A box centred at (cx, cy), from z0 to z0 + h; lengths in model units.
void Box(KIT_PART& p, double cx, double cy, double z0, double lx, double ly, double h) {
  // Corners b to b+3 are the lower ring and b+4 to b+7 the upper one, both counter-clockwise seen
  // from above and starting at +x +y. The faces below are listed so that the plane normals the 3DI
  // writer computes point out of the box.
  const int b = static_cast<int>(p.vertices.size());
  for (int k = 0; k < 2; ++k) {
    const double z = z0 + k * h;
    Vertex(p, cx + lx / 2, cy + ly / 2, z);
    Vertex(p, cx - lx / 2, cy + ly / 2, z);
    Vertex(p, cx - lx / 2, cy - ly / 2, z);
    Vertex(p, cx + lx / 2, cy - ly / 2, z);
  }
  Quad(p, b + 4, b + 5, b + 6, b + 7);  // top
  Quad(p, b + 3, b + 2, b + 1, b + 0);  // bottom
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    Quad(p, b + i, b + j, b + 4 + j, b + 4 + i);
  }
}

// A prism or frustum of n sides around (cx, cy): radius r0 at z0, r1 at z0 + h (r1 0: a cone),
// stretched by sx and sy.
void Prism(KIT_PART& p, double cx, double cy, double z0, double r0, double r1, double h, int n,
           double sx = 1, double sy = 1, double twist = 0) {
  // Without twist the first corner lies on +x. Four sides with a twist of PI / 4 give a block
  // square to the axes, whose half side is about 0.71 of the radius: radius 100 puts the corners
  // at 71, 71.
  const int b = static_cast<int>(p.vertices.size());
  for (int i = 0; i < n; ++i) {
    const double a = 2 * PI * i / n + twist;
    Vertex(p, cx + r0 * sx * std::cos(a), cy + r0 * sy * std::sin(a), z0);
  }
  // A cone shares one apex vertex among all its sides, so it has no upper ring and no top cap.
  if (r1 <= 0) {
    const int top = Vertex(p, cx, cy, z0 + h);
    for (int i = 0; i < n; ++i) p.triangles.push_back({{b + i, b + (i + 1) % n, top}, 0});
  } else {
    for (int i = 0; i < n; ++i) {
      const double a = 2 * PI * i / n + twist;
      Vertex(p, cx + r1 * sx * std::cos(a), cy + r1 * sy * std::sin(a), z0 + h);
    }
    // The modulo closes the ring: with n = 6 the last side joins corners 5, 0, 6 and 11, counted
    // from b.
    for (int i = 0; i < n; ++i) Quad(p, b + i, b + (i + 1) % n, b + n + (i + 1) % n, b + n + i);
    for (int i = 1; i + 1 < n; ++i)  // top fan; inner edges hidden
      p.triangles.push_back(
          {{b + n, b + n + i, b + n + i + 1}, (i > 1 ? 0x8 : 0) | (i + 2 < n ? 0x4 : 0)});
  }
  for (int i = 1; i + 1 < n; ++i)  // bottom fan
    p.triangles.push_back({{b, b + i + 1, b + i}, (i > 1 ? 0x2 : 0) | (i + 2 < n ? 0x4 : 0)});
}

// A gable roof over a box lx by ly at z0, ridge along x at z0 + h.
void Roof(KIT_PART& p, double cx, double cy, double z0, double lx, double ly, double h) {
  // Eaves are b to b+3, the ridge ends b+4 (front) and b+5 (back). The ridge is as long as the
  // eaves, so the gables stand upright, and no underside is made.
  const int b = static_cast<int>(p.vertices.size());
  Vertex(p, cx + lx / 2, cy + ly / 2, z0);
  Vertex(p, cx - lx / 2, cy + ly / 2, z0);
  Vertex(p, cx - lx / 2, cy - ly / 2, z0);
  Vertex(p, cx + lx / 2, cy - ly / 2, z0);
  Vertex(p, cx + lx / 2, cy, z0 + h);
  Vertex(p, cx - lx / 2, cy, z0 + h);
  Quad(p, b + 0, b + 4, b + 5, b + 1);  // north slope
  Quad(p, b + 2, b + 5, b + 4, b + 3);  // south slope
  p.triangles.push_back({{b + 3, b + 4, b + 0}, 0});
  p.triangles.push_back({{b + 1, b + 5, b + 2}, 0});
}

// A flat blade from the centre outward at angle a: length l, width w, at height z.
void Blade(KIT_PART& p, double cx, double cy, double z, double a, double l, double w) {
  // (c, s) points along the blade and (-s, c) across it. The blade is one triangle, wide at the
  // root, with its tip w / 4 lower: a = 0, l = 100, w = 20 gives (0, 10, z), (100, 0, z - 5) and
  // (0, -10, z).
  const double c = std::cos(a), s = std::sin(a);
  const int b = static_cast<int>(p.vertices.size());
  Vertex(p, cx - s * w / 2, cy + c * w / 2, z);
  Vertex(p, cx + c * l, cy + s * l, z - w / 4);
  Vertex(p, cx + s * w / 2, cy - c * w / 2, z);
  p.triangles.push_back({{b, b + 1, b + 2}, 0});
}

struct SHAPE_ARGS {
  double l, w, h;  // model units
  uint32_t hash;   // from the name, for irregular shapes
};

// Sets the part's origin only; it moves no vertices. Solids added to the part must therefore still
// be given their full height, which is why callers repeat the same z in both places.
KIT_PART NewPart(int parent, double z) {
  KIT_PART p;
  p.parent = parent;
  p.pz = static_cast<int>(std::lround(z));
  return p;
}

// Spreads the pairs evenly from -0.35 to +0.35 of the length; a single pair sits in the middle,
// which also avoids dividing by zero. Each wheel is an upright prism flattened across the model:
// for a width of 100, d is 18 and the wheel reaches 28.8 forward and back but only about 10 to
// each side.
void Wheels(KIT_PART& p, const SHAPE_ARGS& a, int pairs) {
  const double d = a.w * 0.18;
  for (int i = 0; i < pairs; ++i) {
    const double x = -a.l * 0.35 + (pairs > 1 ? a.l * 0.7 * i / (pairs - 1) : a.l * 0.35);
    for (int side = -1; side <= 1; side += 2)
      Prism(p, x, side * (a.w / 2 - d / 2), 0, d * 1.6, d * 1.6, d, 8, 1.0, 0.35);
  }
}

// Returns the parts of a named shape, or an empty list for an unknown name, which kit_MakeModel
// takes as failure. The base comes first, because index 0 is the parent every second part names
// and the base names itself. push_back copies the part, so all its solids must be added before it
// is pushed.
std::vector<KIT_PART> Shape(std::string_view shape, const SHAPE_ARGS& a) {
  std::vector<KIT_PART> parts;
  const double l = a.l, w = a.w, h = a.h;
  KIT_PART base = NewPart(0, 0);
  if (shape == "tank") {
    Box(base, 0, 0, h * 0.1, l, w * 0.72, h * 0.4);
    Box(base, 0, w * 0.4, 0, l * 0.95, w * 0.2, h * 0.35);  // tracks
    Box(base, 0, -w * 0.4, 0, l * 0.95, w * 0.2, h * 0.35);
    parts.push_back(base);
    KIT_PART turret = NewPart(0, h * 0.5);
    // The hull ends at 0.1 + 0.4 = 0.5 of the height, where the turret begins.
    Prism(turret, -l * 0.05, 0, h * 0.5, w * 0.32, w * 0.26, h * 0.4, 6, 1.3, 1.0);
    // The barrel runs from 0.145 to 0.695 of the length, so it reaches past the hull's front at
    // 0.5.
    Box(turret, l * 0.42, 0, h * 0.72, l * 0.55, w * 0.06, w * 0.06);  // gun barrel
    parts.push_back(turret);
  } else if (shape == "apc") {
    Box(base, -l * 0.05, 0, h * 0.15, l * 0.9, w, h * 0.6);
    Prism(base, l * 0.43, 0, h * 0.15, w * 0.5, w * 0.3, h * 0.6, 4, 0.3, 1.0, PI / 4);  // nose
    Wheels(base, a, 4);
    parts.push_back(base);
    KIT_PART turret = NewPart(0, h * 0.75);
    Prism(turret, l * 0.1, 0, h * 0.75, w * 0.2, w * 0.16, h * 0.25, 8);
    Box(turret, l * 0.32, 0, h * 0.85, l * 0.35, w * 0.04, w * 0.04);
    parts.push_back(turret);
  } else if (shape == "car" || shape == "jeep" || shape == "truck") {
    const double cab = shape == "truck" ? 0.3 : 0.5;
    Box(base, 0, 0, h * 0.2, l, w, h * 0.4);
    Wheels(base, a, shape == "truck" ? 3 : 2);
    parts.push_back(base);
    KIT_PART top = NewPart(0, h * 0.6);
    if (shape == "truck") {
      // The cab covers 0.2 to 0.5 of the length and the load bed -0.475 to 0.175, which leaves a
      // narrow gap between them.
      Box(top, l * 0.35, 0, h * 0.6, l * cab, w * 0.95, h * 0.4);  // cab
      Box(top, -l * 0.15, 0, h * 0.6, l * 0.65, w, h * 0.35);      // load bed cover
    } else {
      Box(top, -l * 0.08, 0, h * 0.6, l * cab, w * 0.85, h * 0.4);  // cabin
    }
    parts.push_back(top);
  } else if (shape == "heli") {
    Prism(base, l * 0.1, 0, h * 0.1, l * 0.22, l * 0.18, h * 0.5, 8, 1.6, 0.8);  // fuselage
    Box(base, -l * 0.3, 0, h * 0.35, l * 0.45, w * 0.06, h * 0.12);              // tail boom
    Box(base, -l * 0.52, 0, h * 0.35, l * 0.04, w * 0.22, h * 0.3);              // tail fin
    parts.push_back(base);
    KIT_PART rotor = NewPart(0, h * 0.8);
    // The blades reach w / 2 from the hub, so the width given for a helicopter is its rotor span,
    // not the width of the fuselage.
    for (int i = 0; i < 4; ++i)
      Blade(rotor, l * 0.1, 0, h * 0.85, PI / 4 + i * PI / 2, w / 2, w * 0.05);
    parts.push_back(rotor);
  } else if (shape == "boat") {
    // Scaling y by w / l turns the radius l / 2 into w / 2: for l = 100 and w = 40 the hull is 50
    // by 20 from its centre. Other shapes use the same ratio, so the length must not be zero.
    Prism(base, 0, 0, 0, l / 2, l / 2, h * 0.5, 6, 1.0, w / l);
    Box(base, -l * 0.3, 0, h * 0.5, l * 0.15, w * 0.3, h * 0.3);  // outboard motor
    parts.push_back(base);
  } else if (shape == "house" || shape == "barn" || shape == "church") {
    Box(base, 0, 0, 0, l, w, h * 0.6);
    parts.push_back(base);
    KIT_PART roof = NewPart(0, h * 0.6);
    // The walls end at 0.6 of the height and the roof adds 0.4, so the ridge meets the full
    // height; the eaves overhang the walls slightly.
    Roof(roof, 0, 0, h * 0.6, l * 1.04, w * 1.08, h * 0.4);
    if (shape == "house")
      Box(roof, l * 0.25, w * 0.2, h * 0.7, l * 0.08, l * 0.08, h * 0.4);  // chimney
    if (shape == "church") {
      // The tower belongs to the roof part yet starts at the ground, below that part's origin, so
      // its lower vertices are negative when stored part-relative. With the spire the church
      // stands 1.6 + 0.6 = 2.2 times the height given.
      Box(roof, -l * 0.6, 0, 0, w * 0.4, w * 0.4, h * 1.6);  // bell tower
      Prism(roof, -l * 0.6, 0, h * 1.6, w * 0.3, 0, h * 0.6, 4, 1, 1, PI / 4);
    }
    parts.push_back(roof);
  } else if (shape == "flat") {  // flat-roofed building with a parapet and a roof hatch
    Box(base, 0, 0, 0, l, w, h);
    parts.push_back(base);
    KIT_PART top = NewPart(0, h);
    Box(top, 0, 0, h, l * 0.9, w * 0.9, h * 0.05);
    Box(top, l * 0.3, -w * 0.25, h, l * 0.12, w * 0.12, h * 0.15);
    parts.push_back(top);
  } else if (shape == "bunker") {
    // The PI / 8 twist turns flat sides, not corners, towards the axes, so the front wall is flat
    // behind the slit.
    Prism(base, 0, 0, 0, l / 2, l * 0.42, h, 8, 1.0, w / l, PI / 8);
    Box(base, l * 0.48, 0, h * 0.4, l * 0.08, w * 0.5, h * 0.12);  // firing slit
    parts.push_back(base);
  } else if (shape == "hangar") {
    KIT_PART& p = base;
    const int n = 6;  // half-cylinder along x
    const int b = static_cast<int>(p.vertices.size());
    // Each end is an open arc of n + 1 points from +y over the top to -y: 0 to 6 in front, 7 to 13
    // behind. The arc does not close, so the quads need no modulo; the ends and the floor stay
    // open.
    for (int end = 0; end < 2; ++end)
      for (int i = 0; i <= n; ++i) {
        const double ang = PI * i / n;
        Vertex(p, (end ? -l : l) / 2, w / 2 * std::cos(ang), h * std::sin(ang));
      }
    for (int i = 0; i < n; ++i) Quad(p, b + i, b + i + 1, b + n + 1 + i + 1, b + n + 1 + i);
    parts.push_back(base);
  } else if (shape == "tower") {  // watch tower: four legs and a cabin on top
    for (int i = 0; i < 4; ++i) {
      // Bit 0 of i picks the side in x and bit 1 the side in y, so the four values give the four
      // corners.
      const double x = (i & 1 ? 1 : -1) * l * 0.4, y = (i & 2 ? 1 : -1) * w * 0.4;
      Box(base, x, y, 0, l * 0.08, w * 0.08, h * 0.7);
    }
    parts.push_back(base);
    KIT_PART cabin = NewPart(0, h * 0.7);
    Box(cabin, 0, 0, h * 0.7, l, w, h * 0.2);
    // With the PI / 4 twist, 0.75 of the length becomes a half side of about 0.53, so the roof
    // juts a little past the cabin's 0.5.
    Prism(cabin, 0, 0, h * 0.9, l * 0.75, 0, h * 0.1, 4, 1, w / l, PI / 4);
    parts.push_back(cabin);
  } else if (shape == "mast") {  // lattice mast with guy wires
    Prism(base, 0, 0, 0, l / 2, l / 8, h, 3);
    // The mast's corners are at 0, 120 and 240 degrees; starting at PI / 3 puts the blades midway
    // between them, at ground level.
    for (int i = 0; i < 3; ++i) Blade(base, 0, 0, 0, PI / 3 + i * 2 * PI / 3, w / 2, l * 0.05);
    parts.push_back(base);
  } else if (shape == "pine") {
    Prism(base, 0, 0, 0, l * 0.06, l * 0.05, h * 0.25, 5);
    parts.push_back(base);
    KIT_PART crown = NewPart(0, h * 0.2);
    // The hash turns the cones so that trees of different names can differ while one name always
    // gives the same tree. The lower cone ends at 0.65 of the height and the upper begins at 0.55,
    // so they overlap without a gap.
    Prism(crown, 0, 0, h * 0.2, l / 2, 0, h * 0.45, 9, 1, 1, (a.hash % 7) * 0.1);
    Prism(crown, 0, 0, h * 0.55, l * 0.33, 0, h * 0.45, 9, 1, 1, (a.hash % 5) * 0.1 + 0.3);
    parts.push_back(crown);
  } else if (shape == "tree") {
    Prism(base, 0, 0, 0, l * 0.07, l * 0.06, h * 0.4, 5);
    parts.push_back(base);
    KIT_PART crown = NewPart(0, h * 0.35);
    // This solid widens up to 0.65 of the height, where the next one starts. Both must keep the
    // same side count, twist and radius there, or the crown's seam would not match.
    Prism(crown, 0, 0, h * 0.35, l * 0.35, l * 0.5, h * 0.3, 10, 1, 1, (a.hash % 9) * 0.07);
    Prism(crown, 0, 0, h * 0.65, l * 0.5, l * 0.25, h * 0.35, 10, 1, 1, (a.hash % 9) * 0.07);
    parts.push_back(crown);
  } else if (shape == "palm") {
    Prism(base, 0, 0, 0, l * 0.05, l * 0.04, h * 0.85, 5);
    parts.push_back(base);
    KIT_PART leaves = NewPart(0, h * 0.85);
    for (int i = 0; i < 7; ++i)
      Blade(leaves, 0, 0, h * 0.9, i * 2 * PI / 7 + (a.hash % 10) * 0.1, l / 2, l * 0.14);
    parts.push_back(leaves);
  } else if (shape == "bush" || shape == "rock") {
    const int n = shape == "bush" ? 9 : 7;
    KIT_PART& p = base;
    const int b = static_cast<int>(p.vertices.size());
    uint32_t s = a.hash | 1;
    for (int i = 0; i < n; ++i) {
      s = s * 1103515245u + 12345u;
      // Gives each corner 0.7 to 0.999 of the half size: a remainder of 150 makes 0.85. The
      // sequence depends only on the name's hash, so the outline is repeatable and never exceeds
      // the given size.
      const double r = 0.7 + ((s >> 16) % 300) / 1000.0;
      const double ang = 2 * PI * i / n;
      Vertex(p, l / 2 * r * std::cos(ang), w / 2 * r * std::sin(ang), 0);
    }
    const int top = Vertex(p, 0, 0, h);
    for (int i = 0; i < n; ++i) p.triangles.push_back({{b + i, b + (i + 1) % n, top}, 0});
    parts.push_back(base);
  } else if (shape == "fence" || shape == "wall") {
    Box(base, 0, 0, 0, l, w, h);
    // A wall has no posts, so the loop that divides by posts - 1 does not run; a fence gets posts
    // at both ends, the quarters and the middle.
    const int posts = shape == "fence" ? 5 : 0;
    for (int i = 0; i < posts; ++i)
      Box(base, -l / 2 + l * i / (posts - 1), 0, 0, w * 2, w * 2, h * 1.1);
    parts.push_back(base);
  } else if (shape == "gate") {
    Box(base, 0, w * 0.45, 0, l * 0.1, w * 0.1, h);
    Box(base, 0, -w * 0.45, 0, l * 0.1, w * 0.1, h);
    parts.push_back(base);
    KIT_PART bar = NewPart(0, h * 0.8);
    // The bar is 0.9 of the width long, so its ends lie at the centres of the two posts.
    Box(bar, 0, 0, h * 0.8, l * 0.05, w * 0.9, h * 0.05);
    parts.push_back(bar);
  } else if (shape == "crate") {
    Box(base, 0, 0, 0, l, w, h);
    Box(base, 0, 0, h, l * 0.9, w * 0.1, h * 0.02);  // strap
    parts.push_back(base);
  } else if (shape == "barrel" || shape == "fueltank" || shape == "pole" || shape == "silo") {
    const int n = shape == "pole" ? 6 : 10;
    Prism(base, 0, 0, 0, l / 2, l / 2, h, n, 1.0, w / l);
    if (shape == "fueltank") Box(base, l * 0.3, 0, h, l * 0.3, w * 0.1, h * 0.1);
    if (shape == "silo") Prism(base, 0, 0, h, l / 2, 0, h * 0.2, n);
    parts.push_back(base);
  } else if (shape == "sandbags") {
    for (int i = 0; i < 5; ++i) {
      // Five bags stand 30 degrees apart, from -60 to +60, in an arc bulging towards the front;
      // subtracting l / 4 puts the outermost two at x = 0.
      const double ang = -PI / 3 + i * PI / 6;
      Prism(base, l / 2 * std::cos(ang) - l / 4, w * 1.5 * std::sin(ang), 0, w / 2, w / 2, h, 6,
            1.6, 0.8, ang);
    }
    parts.push_back(base);
  } else if (shape == "tent") {
    // At this twist a radius of 0.7 of the length gives a half side of about 0.495, so the base
    // nearly fills the given length and width.
    Prism(base, 0, 0, 0, l * 0.7, 0, h, 4, 1.0, w / l, PI / 4);
    parts.push_back(base);
  } else if (shape == "gun" || shape == "mortar") {
    Prism(base, 0, 0, 0, l * 0.25, l * 0.2, h * 0.4, 3);  // tripod or base plate
    parts.push_back(base);
    KIT_PART barrel = NewPart(0, h * 0.4);
    // Not an angle: it only lifts the barrel, which stays level, to 0.64 of the height for a
    // mortar and 0.43 for a gun.
    const double pitch = shape == "mortar" ? 0.8 : 0.1;
    Box(barrel, l * 0.25, 0, h * (0.4 + pitch * 0.3), l * 0.7, w * 0.12, w * 0.12);
    Box(barrel, -l * 0.1, 0, h * 0.4, l * 0.2, w * 0.5, h * 0.3);
    parts.push_back(barrel);
  } else if (shape == "camera" || shape == "light") {
    Prism(base, 0, 0, 0, w * 0.1, w * 0.1, h * 0.8, 5);
    parts.push_back(base);
    KIT_PART head = NewPart(0, h * 0.8);
    if (shape == "camera")
      Box(head, l * 0.2, 0, h * 0.8, l * 0.6, w * 0.4, h * 0.2);
    else
      Prism(head, l * 0.1, 0, h * 0.8, l * 0.3, l * 0.45, h * 0.2, 8, 0.5, 1.0);
    parts.push_back(head);
  } else if (shape == "wreck") {
    Box(base, 0, 0, 0, l * 0.8, w, h * 0.5);
    Prism(base, l * 0.42, w * 0.1, 0, w * 0.45, w * 0.2, h * 0.3, 5, 0.6, 1.0, 0.4);
    Box(base, -l * 0.1, -w * 0.1, h * 0.5, l * 0.3, w * 0.6, h * 0.3);
    parts.push_back(base);
  } else if (shape == "sign") {
    Box(base, 0, 0, 0, l * 0.08, w * 0.08, h);
    Box(base, 0, 0, h * 0.7, l * 0.1, w, h * 0.3);
    parts.push_back(base);
  } else if (shape == "flag") {
    Prism(base, 0, 0, 0, w * 0.05, w * 0.04, h, 6);
    parts.push_back(base);
    KIT_PART cloth = NewPart(0, h * 0.8);
    // Centred at l / 2, the cloth runs from the pole at x = 0 forward over the whole length.
    Box(cloth, l / 2, 0, h * 0.8, l, w * 0.02, h * 0.2);
    parts.push_back(cloth);
  } else if (shape == "fire") {  // a star of flames
    for (int i = 0; i < 6; ++i) Blade(base, 0, 0, h * 0.1, i * PI / 3, l / 2, l * 0.2);
    Prism(base, 0, 0, 0, l * 0.2, 0, h, 5);
    parts.push_back(base);
  } else if (shape == "person") {  // shoulders, head and a rifle pointing forward
    Box(base, 0, 0, 0, l * 0.5, w * 0.5, h * 0.5);
    parts.push_back(base);
    KIT_PART upper = NewPart(0, h * 0.5);
    Box(upper, 0, 0, h * 0.5, l * 0.6, w, h * 0.3);
    Prism(upper, 0, 0, h * 0.8, l * 0.3, l * 0.3, h * 0.2, 6);
    // The rifle spans 0.1 to 1.5 of the length, so a person's outline extends well ahead of the
    // body.
    Box(upper, l * 0.8, -w * 0.3, h * 0.7, l * 1.4, w * 0.1, w * 0.1);
    parts.push_back(upper);
  } else if (shape == "marker") {  // a post with a pennant
    Prism(base, 0, 0, 0, l / 2, 0, h * 0.3, 4, 1, w / l, PI / 4);
    Prism(base, 0, 0, 0, l * 0.06, l * 0.06, h, 4);
    Blade(base, 0, 0, h * 0.9, 0, l / 2, l * 0.3);
    parts.push_back(base);
  } else {
    return {};
  }
  return parts;
}

// The 32-bit FNV-1a hash, with unsigned wrap-around. The cast to uint8_t keeps the result the same
// whether char is signed or not.
uint32_t NameHash(std::string_view s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

}  // namespace

// Fills out only on success; an unknown shape leaves it untouched. Sizes turn into model units
// here, so 6.5 m becomes 1664, and the hash is taken from the whole name, before it is cut for the
// model.
bool kit_MakeModel(std::string_view name, std::string_view shape, double length_m, double width_m,
                   double height_m, bool absolute, KIT_MODEL& out) {
  SHAPE_ARGS a{length_m * M, width_m * M, height_m * M, NameHash(name)};
  KIT_MESH detail;
  detail.absolute = absolute;
  detail.parts = Shape(shape, a);
  if (detail.parts.empty()) return false;
  KIT_MESH coarse;
  coarse.absolute = absolute;
  KIT_PART block = NewPart(0, 0);
  // One box with nine tenths of the length and width and the full height, whatever the shape;
  // parts that reach beyond the given size are not reflected in it.
  Box(block, 0, 0, 0, a.l * 0.9, a.w * 0.9, a.h);
  coarse.parts.push_back(block);
  // The name field of the file holds 16 bytes including the closing NUL, so names that share their
  // first 15 characters end up with the same key.
  out.name = std::string(name.substr(0, 15));
  out.meshes = {detail, coarse};
  return true;
}
