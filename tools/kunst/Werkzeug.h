// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers shared by the art generator: a seeded random source, value noise,
// and colour arithmetic on real-valued RGB triples.

#include <QColor>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace kunst {

// splitmix64: every picture gets its own fixed seed, so a rerun gives the same bytes.
class TZufall {
public:
    explicit TZufall(uint64_t saat) : Zustand(saat) {}
    uint64_t Zahl() {
        uint64_t z = (Zustand += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Real() { return static_cast<double>(Zahl() >> 11) / 9007199254740992.0; }
    double Real(double von, double bis) { return von + (bis - von) * Real(); }
    int Ganz(int n) { return n <= 0 ? 0 : static_cast<int>(Zahl() % static_cast<uint64_t>(n)); }

private:
    uint64_t Zustand;
};

// Smooth value noise on an integer lattice; Wert gives [0, 1].
class TRauschen {
public:
    explicit TRauschen(uint64_t saat) {
        TZufall z(saat);
        for (int i = 0; i < 256; ++i) {
            Perm[i] = static_cast<uint8_t>(i);
            Gitter[i] = z.Real();
        }
        for (int i = 255; i > 0; --i)
            std::swap(Perm[i], Perm[z.Ganz(i + 1)]);
    }

    double Wert(double x, double y) const {
        const double fx = std::floor(x), fy = std::floor(y);
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const double tx = Glatt(x - fx), ty = Glatt(y - fy);
        const double a = Ecke(ix, iy), b = Ecke(ix + 1, iy);
        const double c = Ecke(ix, iy + 1), d = Ecke(ix + 1, iy + 1);
        return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
    }

    // Fractal sum of `oktaven` layers, each twice as fine; result about [0, 1].
    double Fbm(double x, double y, int oktaven, double rauheit = 0.5) const {
        double summe = 0, gewicht = 1, gesamt = 0;
        for (int i = 0; i < oktaven; ++i) {
            summe += gewicht * Wert(x + i * 17.31, y - i * 9.77);
            gesamt += gewicht;
            gewicht *= rauheit;
            x *= 2.03;
            y *= 2.03;
        }
        return summe / gesamt;
    }

    // Sharp creases where the noise crosses its middle: cracks and veins.
    double Grat(double x, double y, int oktaven) const {
        return 1.0 - std::abs(Fbm(x, y, oktaven) * 2.0 - 1.0);
    }

private:
    static double Glatt(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
    double Ecke(int x, int y) const { return Gitter[Perm[(Perm[x & 255] + y) & 255]]; }

    std::array<uint8_t, 256> Perm{};
    std::array<double, 256> Gitter{};
};

struct RGB {
    double r = 0, g = 0, b = 0;
};

inline RGB operator+(RGB a, RGB b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline RGB operator*(RGB a, double f) {
    return {a.r * f, a.g * f, a.b * f};
}
inline RGB operator*(RGB a, RGB b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}

inline RGB Hex(uint32_t rrggbb) {
    return {((rrggbb >> 16) & 255) / 255.0, ((rrggbb >> 8) & 255) / 255.0, (rrggbb & 255) / 255.0};
}
inline RGB Mischen(RGB a, RGB b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline double Stufe(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
inline int Kanal(double v) {
    return std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255);
}
inline QRgb Pixel(RGB c) {
    return qRgb(Kanal(c.r), Kanal(c.g), Kanal(c.b));
}
inline QColor QFarbe(RGB c, double alpha = 1.0) {
    return QColor(Kanal(c.r), Kanal(c.g), Kanal(c.b), Kanal(alpha));
}
inline RGB Lesen(QRgb p) {
    return {qRed(p) / 255.0, qGreen(p) / 255.0, qBlue(p) / 255.0};
}

} // namespace kunst
