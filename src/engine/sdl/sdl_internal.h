#pragma once
// What the SDL backend's files share, and nothing outside them includes: the colour
// conversion, the picture jobs and the worker threads that run them. Assumes SDL2 2.26 and
// the C++ standard library's threads; no file-system access of its own.
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include "engine/sdl/sdl_backend.h"

namespace kiru {

inline SDL_Color toSdl(Color c) {
    auto b = [](float v) { return Uint8(std::lround(std::fmin(1.f, std::fmax(0.f, v)) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Asks EGL whether the GL driver draws only on the CPU (sdl_renderer.cpp); `said` names what it found.
bool eglOnlySoftware(std::string& said);

// One size of a picture made ready off the main thread: resampled once to the pixel size
// it is drawn at (sharp, and a plain copy on every frame after) and cut to its part that is
// not transparent (transparent borders cost as much to blend as pictures do).
struct Prepared {
    SDL_Surface* surface = nullptr;
    int fullW = 0, fullH = 0, tx = 0, ty = 0;
    bool opaque = false;
    SDL_Rect solid{};  // the largest rectangle of the surface with no transparency in it
};

// A picture to decode and make ready at one or more pixel sizes, on a worker thread.
struct SdlVideo::Job {
    std::string key, file;                     // file: the picture asset (empty for a download)
    std::shared_ptr<const std::string> bytes;  // the encoded picture, read for the worker
    std::vector<std::pair<int, int>> sizes;
    bool trimmed = true;
    std::vector<Prepared> out;
    std::string error;
    bool done = false;   // guarded by the loader's lock
    bool stale = false;  // made for a window size that is gone
    uint64_t due = 0;    // the frame that takes it into use
    bool held = false;   // its pixels count in the loader's budget (guarded by the loader's lock)
    long pixels = 0;     // the source's size, for the loader's budget
    void run();  // decodes and makes every size (sdl_pictures.cpp)
    ~Job() {
        for (auto& p : out) if (p.surface) SDL_FreeSurface(p.surface);
    }
};

// Worker threads that decode pictures (SDL_image, SDL's surface functions and its
// resampling are safe off the main thread; textures are made on the main thread).
class SdlVideo::Loader {
public:
    explicit Loader(unsigned n) {
        for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { work(); });
    }
    ~Loader() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }
    // Urgent jobs (what the next frame shows) go before the ones that only sharpen a picture.
    void submit(const std::shared_ptr<Job>& job, bool urgent) {
        {
            std::lock_guard<std::mutex> lock(m_);
            if (urgent) queue_.push_front(job);
            else queue_.push_back(job);
        }
        wake_.notify_one();
    }
    void wait(const std::vector<std::shared_ptr<Job>>& jobs) {
        std::unique_lock<std::mutex> lock(m_);
        done_.wait(lock, [&] { return std::all_of(jobs.begin(), jobs.end(), [](auto& j) { return j->done; }); });
    }
    bool done(const Job& job) {
        std::lock_guard<std::mutex> lock(m_);
        return job.done;
    }
    void setBudget(long pixels) {
        {
            std::lock_guard<std::mutex> lock(m_);
            budget_ = pixels;
        }
        wake_.notify_all();
    }
    // The main thread took what a job made: its pixels leave the budget.
    void release(Job& job) {
        {
            std::lock_guard<std::mutex> lock(m_);
            if (!job.held) return;
            job.held = false;
            heldPixels_ -= job.pixels;
        }
        wake_.notify_all();
    }

private:
    // Decoded pixels held at once (being decoded, or made and not yet taken) stay within a
    // budget: a big picture waits for another to be taken, so that decoding in parallel does
    // not multiply the memory a start needs. With none decoding, the next one always starts.
    bool fits(const Job& j) const { return busy_ == 0 || heldPixels_ + j.pixels <= budget_; }
    void work() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock<std::mutex> lock(m_);
                auto next = [&] { return std::find_if(queue_.begin(), queue_.end(), [&](auto& j) { return fits(*j); }); };
                wake_.wait(lock, [&] { return stop_ || next() != queue_.end(); });
                if (stop_) return;
                auto it = next();
                job = std::move(*it);
                queue_.erase(it);
                ++busy_;
                heldPixels_ += job->pixels;
                job->held = true;
            }
            job->run();
            {
                std::lock_guard<std::mutex> lock(m_);
                job->done = true;
                --busy_;
            }
            done_.notify_all();
            wake_.notify_all();
        }
    }
    std::mutex m_;
    std::condition_variable wake_, done_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::vector<std::thread> threads_;
    int busy_ = 0;
    long heldPixels_ = 0, budget_ = 2'000'000;
    bool stop_ = false;
};

}
