#pragma once
// An off-screen picture. Nothing is drawn: begin/visit/end are recorded
// (each node visited between them adds its dump line), and saving writes a
// small valid PNG of the texture's size filled with the last clear colour.
#include "engine/Colors.h"
#include "engine/Node.h"

#include <string>
#include <vector>

namespace engine {

class Sprite;

class RenderTexture : public Node {
public:
    enum class ImageFormat { JPEG, PNG };

    // Null (logged) for a size of zero or less.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    const char* typeName() const override { return "RenderTexture"; }

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void clear(float r, float g, float b, float a);
    void end();
    bool isRecording() const { return recording_; }
    // Writes into the writable folder (a relative name) or to the full path.
    // The data is PNG whatever the format asked for; false when it cannot be written.
    bool saveToFile(const std::string& fileName, ImageFormat format = ImageFormat::JPEG, bool isRGBA = true);
    Sprite* getSprite() const { return sprite_; }
    int getPixelWidth() const { return width_; }
    int getPixelHeight() const { return height_; }

    const std::vector<std::string>& records() const { return records_; }
    void clearRecords() { records_.clear(); }

    // The render texture between begin and end, or null.
    static RenderTexture* current();
    // Called by Node::visit() while a render texture records.
    void recordVisit(const Node* node);

private:
    bool writePng(const std::string& path) const;

    int width_ = 0;
    int height_ = 0;
    Color4B clearColor_ = Color4B(0, 0, 0, 0);
    bool recording_ = false;
    Sprite* sprite_ = nullptr;  // a child
    std::vector<std::string> records_;
};

} // namespace engine
