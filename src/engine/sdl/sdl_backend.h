#pragma once
// The SDL2 backend: a real window whose canvas grows with it, pictures and TTF text,
// SDL2_mixer sound, mouse/touch/keyboard input, PNG screenshots.
//
// Drawing is cheap on SDL's software renderer because most of a frame is what the last one
// was: the frame is kept in a canvas texture, and only the parts where something changed
// are drawn again (and the canvas copied to the window). Every picture is kept at exactly
// the pixel size it rests at, so a copy is never resized; while a clip scales a picture it
// is resized from the nearest size kept, and once it rests at a new size for a few frames,
// that size is made off the main thread. New pictures are decoded in parallel.
//
// SdlVideo is made in sdl_window.cpp (window, events), sdl_renderer.cpp (renderer, kept
// frame), sdl_pictures.cpp (picture cache) and sdl_fonts.cpp (text); SdlAudio in sdl_audio.cpp.
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>
#include "engine/backend.h"
#include "engine/resources.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Color;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;
struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace kiru {

struct SdlVideoOptions {
    bool fullscreen = false;
    bool software = false;   // force the software renderer
    bool accelerated = false; // keep the accelerated renderer even when it draws on the CPU (measurements)
    bool vsync = true;
    int width = 1280, height = 720;
};

class SdlVideo : public VideoBackend {
public:
    explicit SdlVideo(const Resources& res);
    ~SdlVideo() override;
    // Opens the window; false with the reason in `error`.
    bool open(const SdlVideoOptions& opts, std::string& error);

    void draw(const std::vector<DrawCommand>& commands, Color clear) override;
    bool screenshot(const std::string& path) override;
    Vec2 spriteSize(const std::string& sprite) override;
    bool hasSprite(const std::string& sprite) override { return downloads_.count(sprite) || res_.hasSprite(sprite); }
    bool addPicture(const std::string& name, const std::string& bytes) override;
    bool setClipboardText(const std::string& text) override;
    std::string clipboardText() const override;
    bool pumpEvents(InputState& input) override;
    void setFullscreen(bool on) override;
    void sendAppEvent(AppEvent e) override;
    void dropCaches() override;
    void remakeTextures() override;
    void resizeWindow(int w, int h) override;
    Vec2 canvasSize() const override { return canvas_; }
    // Minimised counts as away too, whatever the focus says.
    bool focused() const override { return focused_ && !minimised_; }
    Vec2 screenSize() const override { return {float(outW_), float(outH_)}; }
    std::string rendererName() const;
    // The frame last drawn, as 0xAARRGGBB pixels (w x h); false when it cannot be read.
    bool readPixels(std::vector<uint32_t>& out, int& w, int& h);
    // Every frame drawn whole, not only where it changed (tests compare the two).
    void redrawWhole(bool on) { redrawWhole_ = on; fullDamage_ = true; }
    void redrawNextWhole() override;
    void preparePictures(const std::vector<std::pair<std::string, Vec2>>& pictures) override;
    bool preparesPictures() const override { return loader_ != nullptr; }
    // "video-driver NAME", "renderer NAME" and "framebuffer-acceleration VALUE" lines (benchmarks).
    std::string environment() const;

private:
    // One size of a picture: w x h texture pixels of a picture fullW x fullH pixels in all,
    // of which the texture holds only the part that is not transparent, starting at (tx, ty).
    // `solid` is the largest rectangle of it (texture pixels) with no transparency in it.
    struct Area { int x = 0, y = 0, w = 0, h = 0; };
    struct Tex { SDL_Texture* tex = nullptr; int w = 0, h = 0, fullW = 0, fullH = 0, tx = 0, ty = 0; bool opaque = false; Area solid; uint64_t lastUsed = 0; };
    // A size asked for that is not kept yet, and for how many frames in a row.
    struct Ask { int w = 0, h = 0; uint64_t frame = 0; int streak = 0; };
    struct Job;
    // A picture (trimmed, or whole for radial fills) at every size it is kept at.
    struct Picture {
        std::string sprite;
        bool trimmed = true;
        std::vector<Tex> sizes;
        std::vector<Ask> asks;
        bool pending = false;  // a size of it is being made off the main thread
        bool missing = false;  // no such picture, or it does not decode: not tried again
        std::shared_ptr<Job> preparing;  // made ahead for the next scene, not taken yet
        bool madeAhead = false;          // made ahead and not drawn yet
    };
    class Loader;
    struct Placed;
    bool place(const DrawCommand& d, Placed& out);
    struct Box { int x0 = 0, y0 = 0, x1 = 0, y1 = 0; };
    // What decides the pixels a command draws: two commands with the same draw the same.
    struct Sig {
        int x = 0, y = 0, w = 0, h = 0;        // whole window pixels (pictures at rest, texts)
        float cx = 0, cy = 0, sw = 0, sh = 0;  // the exact place and size of a picture being resized
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // the part of the picture drawn (fills)
        float turn = 0, radial = 0;
        unsigned rgba = 0;
        int flip = 0;
        bool operator==(const Sig&) const = default;
    };

    Picture* picture(const std::string& sprite, bool trimmed);
    std::shared_ptr<Job> makeJob(Picture& pic, std::vector<std::pair<int, int>> sizes);
    void adopt(Picture& pic, Job& job);
    void take(Picture& pic, Job& job);
    void prefetch(const std::vector<const DrawCommand*>& commands);
    void collectLoaded();
    void settle(Picture& pic);
    void ask(Picture& pic, int w, int h);
    void evict();
    Vec2 pictureSize(const std::string& sprite);
    void releaseAll();
    // The renderer chosen for the open window, and the drawing started; `cpuOnly` is the
    // GL driver's answer, asked for while the window opened.
    bool openRenderer(const SdlVideoOptions& opts, bool asked, const std::string& said, std::future<bool>& cpuOnly,
                      std::string& error);
    // The one active pointer: the finger whose press is under way (-1 none), and whether
    // the press came from a finger (SDL also sends a mouse press for it, which is left out).
    int64_t finger_ = -1;
    Tex* textTexture(const DrawCommand& d, float pxScale, float* stretch);
    TTF_Font* font(const std::string& name, int px);
    void render(const std::vector<DrawCommand>& commands, Color clear);
    void layout();
    void drawImage(const DrawCommand& d);
    bool drawTurned(const DrawCommand& d, SDL_Color c);
    void drawText(const DrawCommand& d);
    Box boxOf(const DrawCommand& d);
    Box wholeBox(const DrawCommand& d) const;
    Sig plainSig(const DrawCommand& d) const;
    Sig sigOf(const DrawCommand& d, const Box& box);
    static bool samePixels(const DrawCommand& a, const Sig& sa, const DrawCommand& b, const Sig& sb);
    void changes(const std::vector<DrawCommand>& before, const std::vector<Box>& beforeBoxes, const std::vector<Sig>& beforeSigs,
                 const std::vector<DrawCommand>& now, size_t n, std::vector<Box>& raw, std::vector<size_t>& changedNow);
    void merge(const std::vector<Box>& raw, std::vector<Box>& out, bool wholeRule = true) const;
    bool solidBox(const DrawCommand& d, Box& out);
    void uncover(const std::vector<DrawCommand>& now, size_t n);
    void mergeBesideOpaque(const std::vector<DrawCommand>& now, size_t n);
    void paint(const std::vector<DrawCommand>& cmds, size_t begin, size_t end, const std::vector<Box>& rects, SDL_Color clear);
    void paintBelow(const std::vector<DrawCommand>& cmds, size_t split, Color clear);
    void updateLayers(const std::vector<DrawCommand>& cmds);
    void drawCommands(const std::vector<DrawCommand>& cmds, size_t begin, size_t end, const Box* only);
    Vec2 toPixels(Vec2 canvas) const;
    Vec2 toCanvas(int winX, int winY) const;

    const Resources& res_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<std::string, Picture> textures_;  // by sprite, "#full" added for whole pictures
    std::unique_ptr<Loader> loader_;
    std::vector<std::shared_ptr<Job>> loading_;         // sizes being made off the main thread
    std::vector<std::string> preparing_;                 // pictures made ahead for the next scene
    std::set<std::string> changedSprites_;               // pictures drawn differently from this frame on
    std::map<std::string, std::string> downloads_;       // downloaded pictures, still encoded
    std::map<std::string, Vec2> sizes_;
    std::map<std::string, std::string> fontData_;  // each font asset's bytes, which its open fonts read
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    struct TextEntry { Tex tex; uint64_t lastUsed = 0; int px = 0; std::string base; };
    std::unordered_map<std::string, TextEntry> texts_;
    struct TextAsk { uint64_t frame = 0; int streak = 0; };
    std::unordered_map<std::string, TextAsk> textAsks_;  // text sizes asked for that are not kept
    uint64_t frame_ = 0;
    std::vector<DrawCommand> last_;
    std::vector<Box> lastBoxes_, boxes_, raw_, rects_;
    std::vector<Sig> lastSigs_, sigs_;
    std::vector<size_t> changed_;
    const Box* clip_ = nullptr;     // the part of the window being drawn again (none: all of it)
    std::vector<size_t> rawLevel_;  // for each box of raw_, the first command drawn over it
    std::vector<char> matched_;     // commands of this frame drawn as in the last
    // What lies under a whole-window change, kept while such a change goes on.
    SDL_Texture* belowTex_ = nullptr;
    std::vector<DrawCommand> below_;
    std::vector<Box> belowBoxes_;
    std::vector<Sig> belowSigs_;
    Color belowClear_;
    uint64_t belowUsed_ = 0;
    Color lastClear_;
    bool fullDamage_ = true;
    bool redrawWhole_ = false;
    SDL_Texture* canvasTex_ = nullptr;  // the frame, kept between frames
    bool direct_ = false;               // the window's own pixels keep the frame (software renderer)
    float scale_ = 1, offX_ = 0, offY_ = 0;
    Vec2 canvas_{kCanvasWidth, kCanvasHeight};  // the canvas the window shows, in canvas units
    int outW_ = 1280, outH_ = 720;
    bool focused_ = true;
    bool minimised_ = false;
    bool fullscreen_ = false;
    bool ttfOpen_ = false;
    struct Layer { SDL_Texture* tex = nullptr; int w = 0, h = 0; std::vector<DrawCommand> commands; std::vector<Sig> sigs; uint64_t lastUsed = 0; };
    std::map<uintptr_t, Layer> layers_;
    // A big picture turning on the software renderer: its rest size (colour and alpha
    // applied) and the window pixels it covers at the angle last drawn.
    struct Turned {
        ::SDL_Surface* rest = nullptr;
        int tx = 0, ty = 0;       // where the rest surface lies in the whole picture
        SDL_Texture* tex = nullptr;
        int texW = 0, texH = 0;
        bool made = false;
        bool nearest = false;  // its nearest pixel, not the four around
        float reach = 0;       // how far from its centre (window pixels) it shows anything
        float angle = 0, px = 0, py = 0;  // what tex holds
        int boxX = 0, boxY = 0, boxW = 0, boxH = 0;  // the window pixels tex holds, from its corner
        struct Band { int first = 0, end = 0; };  // the columns a band of kBand rows shows
        std::vector<Band> bands;
        uint64_t lastUsed = 0;
    };
    static constexpr int kBand = 16;
    std::unordered_map<std::string, Turned> turned_;
    void dropTurned(Turned& t);
    bool targets_ = false;
    void drawOne(const DrawCommand& d);
};

// Whether SDL opens a font file's bytes and draws with them (--check-data); false with
// SDL's reason when the file is damaged or of a kind it cannot read.
bool sdlFontLoads(const std::string& bytes, std::string& error);

class SdlAudio : public AudioBackend {
public:
    explicit SdlAudio(const Resources& res) : res_(res) {}
    ~SdlAudio() override;
    // Sound is wanted: the device is opened by start(), once the first frame is drawn.
    bool open(std::string& error);
    // Loads SDL2_mixer and opens the audio device (once); false (the game then plays
    // silently) with the reason in `error`. A song asked for before starts now.
    bool start(std::string& error);
    bool isOpen() const { return open_; }

    void play(int voice, const std::string& clip, float volume, bool loop) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isPlaying(int voice) const override;
    void pauseAll(bool paused) override;
    bool hasClip(const std::string& clip) override { return res_.hasAudio(clip); }

private:
    int channelOf(int voice) const;
    Mix_Chunk* chunk(const std::string& clip);
    Mix_Music* music(const std::string& file);
    const Resources& res_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> music_;
    int musicVoice_ = 0;  // the voice the streamed music plays on (0: none)
    bool open_ = false;
    bool wanted_ = false;  // open() was called: start() opens the device
    bool failed_ = false;  // start() could not open it: not tried again
    bool inited_ = false;  // SDL's audio part is up
    struct Waiting { int voice = 0; std::string clip; float volume = 1; bool loop = false; bool paused = false; };
    Waiting waiting_;      // the song asked for before the sound opened
};

}
