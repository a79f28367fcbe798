// One background thread that reads, checks, decodes and writes pictures that come and go
// at run time (downloaded or cached ones), so the frame thread only uploads them.
//
//   std::shared_ptr<PictureJob> job = PictureWorker::DecodeFile(path, 2048);
//   co_await Until([j = job.get()] { return j->isDone(); });
//   if (job->succeeded()) texture = Texture::FromPicture(job->picture(), name);
//
// Notes:
// - Jobs run one after another in the order given. The caller owns its job; one dropped
//   before it ran is skipped.
// - A job's results are published before isDone() turns true (release/acquire); before that
//   read nothing else of it.
// - Shutdown() waits for the job running, ends the rest as failed ("cancelled") and joins the thread; the next job
//   starts it again. The app calls it at exit, tests between cases.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Picture.h"

namespace engine {

class PictureJob {
public:
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    bool succeeded() const { return isDone() && error_.empty(); }
    // Empty on success; otherwise why it failed ("...: too large", "cannot read ...").
    const std::string& error() const { return error_; }
    // The decoded pixels; empty until done and after TakePicture().
    const RgbaPicture& picture() const { return picture_; }
    RgbaPicture TakePicture() { return std::move(picture_); }

private:
    friend class PictureWorker;
    friend struct PictureWorkerThread;
    std::atomic<bool> done_{false};
    std::string error_;
    RgbaPicture picture_;
    // What to do (set before the job is queued, read by the worker only).
    std::vector<uint8_t> bytes_;
    std::string readPath_, writePath_;
    int maxSide_ = 0;
    size_t maxFileBytes_ = 0;
};

class PictureWorker {
public:
    // Decodes a file (at most `maxFileBytes` long).
    static std::shared_ptr<PictureJob> DecodeFile(const std::string& path, int maxSide, size_t maxFileBytes = 16u << 20);
    // Decodes bytes held in memory; when `writePath` is given and they decode, writes them
    // there as a PNG (the bytes themselves when they are one, else the decoded pixels
    // encoded), through a temporary file renamed into place, never over an existing file.
    static std::shared_ptr<PictureJob> DecodeBytes(std::vector<uint8_t> bytes, int maxSide, std::string writePath = {});
    static void Shutdown();
    // Jobs waiting or running.
    static int pending();
};

}  // namespace engine
