#pragma once
// A shader program built from source text. Nothing is compiled: the
// sources, attribute bindings, uniform lookups and uses are recorded.
#include "engine/Ref.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

class GLProgram : public Ref {
public:
    enum { VERTEX_ATTRIB_POSITION = 0, VERTEX_ATTRIB_COLOR = 1, VERTEX_ATTRIB_TEX_COORD = 2 };
    static const char* const ATTRIBUTE_NAME_POSITION;   // "a_position"
    static const char* const ATTRIBUTE_NAME_COLOR;      // "a_color"
    static const char* const ATTRIBUTE_NAME_TEX_COORD;  // "a_texCoord"
    // The standard vertex shader for textured, coloured quads.
    static const char* const POSITION_TEXTURE_COLOR_VERT;
    // The standard fragment shader (texture times vertex colour).
    static const char* const POSITION_TEXTURE_COLOR_FRAG;

    // Null (logged) when a source is empty.
    static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);

    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }
    void bindAttribLocation(const std::string& name, unsigned index);
    // The bound index, or -1.
    int getAttribLocation(const std::string& name) const;
    // Locations are handed out in the order names are first asked for.
    int getUniformLocation(const std::string& name);
    bool link();
    bool isLinked() const { return linked_; }
    void updateUniforms() { ++builtinUpdates_; }
    void use() { ++uses_; }
    void setUniformsForBuiltins() { ++builtinSets_; }

    struct UniformValue {
        int location = -1;
        std::vector<float> values;
    };
    void setUniformLocationWith1f(int location, float v);
    void setUniformLocationWith2f(int location, float a, float b);
    void setUniformLocationWith4f(int location, float a, float b, float c, float d);
    void setUniformLocationWith1i(int location, int v);

    // Records for tests.
    const std::vector<std::pair<std::string, unsigned>>& attributeBindings() const { return attributes_; }
    const std::vector<std::string>& uniformNames() const { return uniforms_; }
    const std::vector<UniformValue>& uniformValues() const { return values_; }
    int useCount() const { return uses_; }
    int builtinUpdateCount() const { return builtinUpdates_; }

private:
    GLProgram() = default;
    void recordValue(int location, std::vector<float> values);

    std::string vertexSource_;
    std::string fragmentSource_;
    std::vector<std::pair<std::string, unsigned>> attributes_;
    std::vector<std::string> uniforms_;
    std::vector<UniformValue> values_;
    bool linked_ = false;
    int uses_ = 0;
    int builtinUpdates_ = 0;
    int builtinSets_ = 0;
};

} // namespace engine
