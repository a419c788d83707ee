#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the game's icon data/symbol/zolk.svg and the workshop's data/werkstatt/zolk-werkstatt.svg
# into the PNG sizes beside them (committed, like the pictures of data/kunst); run again after an
# SVG changed. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/symbol"
for groesse in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$groesse" -h "$groesse" zolk.svg -o "zolk-$groesse.png"
done
# The workshop's icon, data/werkstatt/zolk-werkstatt.svg, the same way.
cd ../werkstatt
for groesse in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$groesse" -h "$groesse" zolk-werkstatt.svg -o "zolk-werkstatt-$groesse.png"
done
