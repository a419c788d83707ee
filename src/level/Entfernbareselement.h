// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Bild.h"

#include <cstdint>
#include <memory>
#include <string>

// One kind of removable element: its picture, what eating one is worth, whether it is a goal or
// comes back at the tail, and its sound. Copies share the picture.
class TEntfernbaresElement {
public:
    TEntfernbaresElement() : Elementbild(std::make_shared<TBild>()) {}

    // Kind byte of the file: 1 goal, 2 recurring, anything else neither.
    void ArtSetzen(uint8_t art) {
        Ziel = art == 1;
        Wiederkehrend = art == 2;
    }

    std::shared_ptr<TBild> Elementbild;
    int32_t Kennfarbe = 0;
    int32_t Punkte = 0;
    double Leben = 0.0;
    bool Ziel = false;
    bool Wiederkehrend = false;
    std::string Sound;
};
