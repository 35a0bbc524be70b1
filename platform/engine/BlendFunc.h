/*
 * Holds a source and a destination blend factor as plain numbers, compared by value, plus
 * ready-made pairs for common modes. The constants use OpenGL's numeric values for the same
 * factors.
 */
#pragma once
// Source and destination blend factors (recorded, nothing is drawn).
namespace engine {

struct BlendFunc {
    unsigned src = 1;      // one
    unsigned dst = 0x0303; // one minus source alpha

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static constexpr unsigned ZERO = 0;
    static constexpr unsigned ONE = 1;
    static constexpr unsigned SRC_ALPHA = 0x0302;
    static constexpr unsigned ONE_MINUS_SRC_ALPHA = 0x0303;
    static constexpr unsigned DST_ALPHA = 0x0304;
    static constexpr unsigned ONE_MINUS_DST_ALPHA = 0x0305;
    static constexpr unsigned DST_COLOR = 0x0306;
};

// Equal to a default BlendFunc. The source counts in full: with source alpha 0.25 the result is
// source + 0.75 * destination.
inline constexpr BlendFunc BLEND_ALPHA_PREMULTIPLIED{BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BLEND_ADDITIVE{BlendFunc::SRC_ALPHA, BlendFunc::ONE};
inline constexpr BlendFunc BLEND_DISABLE{BlendFunc::ONE, BlendFunc::ZERO};

} // namespace engine
