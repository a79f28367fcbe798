/*
 * Runs picture jobs one by one on a background thread that the first queued job starts. DecodeFile
 * and DecodeBytes fill in a job and queue it; Run takes it out under the mutex, and Do reads,
 * decodes and optionally writes it with the mutex released. The mutex guards the queue, the stop
 * flag and the thread handle, while a job's results reach its owner through the release store to
 * `done_`.
 */
#include "engine/io/PictureWorker.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/io/AtomicFile.h"

namespace engine {

struct PictureWorkerThread {
    std::mutex mutex;
    std::condition_variable wake;
    // Weak references, so the queue does not keep a job alive once its caller has dropped it.
    std::deque<std::weak_ptr<PictureJob>> queue;
    std::thread thread;
    bool stop = false;
    // Counts queued jobs plus the running one, so Run lowers it only after Do returns, for dropped
    // jobs too.
    std::atomic<int> pending{0};

    // A std::thread destroyed while still joinable ends the program, so the worker is stopped and
    // joined here if Shutdown() did not do it.
    ~PictureWorkerThread() {
        {
            std::lock_guard lock(mutex);
            stop = true;
            wake.notify_all();
        }
        if (thread.joinable()) thread.join();
    }

    static PictureWorkerThread& Get() {
        static PictureWorkerThread worker;
        return worker;
    }

    void Queue(const std::shared_ptr<PictureJob>& job) {
        std::lock_guard lock(mutex);
        if (!thread.joinable()) {
            stop = false;
            thread = std::thread([this] { Run(); });
        }
        queue.push_back(job);
        pending.fetch_add(1);
        wake.notify_one();
    }

    void Run() {
        for (;;) {
            std::shared_ptr<PictureJob> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stop || !queue.empty(); });
                // Tested before the queue is looked at, so a stop wins over jobs still waiting.
                if (stop) {
                    // The image library's error texts live in this thread's storage.
                    SDL_TLSCleanup();
                    return;
                }
                // The strong reference keeps the job alive through Do even if the caller lets go
                // meanwhile; it is null when the caller already has.
                job = queue.front().lock();
                queue.pop_front();
            }
            if (job) Do(*job);
            pending.fetch_sub(1);
        }
    }

    static bool ReadFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& error) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            error = "cannot read " + path + ": not a file";
            return false;
        }
        const auto size = std::filesystem::file_size(path, ec);
        // Checked before the buffer is sized, so an oversized file costs no memory; a file of
        // exactly `maxBytes` passes.
        if (ec || size > maxBytes) {
            error = ec ? "cannot read " + path + ": " + ec.message() : "the file " + path + " is too large";
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        out.resize(size_t(size));
        if (!in || !in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size))) {
            error = "cannot read " + path;
            return false;
        }
        return true;
    }

    // Each step runs only if the one before it succeeded, and the first failure sets `error_`. An
    // empty `readPath_` means the caller supplied the bytes.
    static void Do(PictureJob& job) {
        std::string error;
        if (!job.readPath_.empty() && !ReadFile(job.readPath_, job.maxFileBytes_, job.bytes_, error)) {
            job.error_ = error;
        } else if (!DecodePicture(job.bytes_.data(), job.bytes_.size(), job.maxSide_, job.picture_, error)) {
            job.error_ = error;
        } else if (!job.writePath_.empty()) {
            std::string png;
            PictureHeader header;
            std::string ignored;
            // A source that is already PNG is written byte for byte, which saves an encode; a JPEG
            // is written from its decoded pixels.
            if (ReadPictureHeader(job.bytes_.data(), job.bytes_.size(), header, ignored) &&
                header.format == PictureHeader::Format::Png)
                png.assign(job.bytes_.begin(), job.bytes_.end());
            else if (!job.picture_.EncodePng(png, error))
                job.error_ = "cannot encode the picture as PNG: " + error;
            std::error_code ec;
            if (job.error_.empty() && std::filesystem::exists(job.writePath_, ec)) job.error_ = job.writePath_ + " already exists";
            // The process id in the temporary name keeps two running copies of the program from
            // writing to the same temporary file.
            if (job.error_.empty() &&
                !WriteFileAtomically(job.writePath_, png, job.writePath_ + ".tmp-" + std::to_string(::getpid()), error, 0644))
                job.error_ = error;
        }
        job.bytes_ = {};
        job.bytes_.shrink_to_fit();
        // A failed write also discards pixels that decoded well, so a failed job carries no
        // picture.
        if (!job.error_.empty()) job.picture_ = {};
        // Must stay the last access to the job here: from this point the owner may read the
        // results or move the picture out.
        job.done_.store(true, std::memory_order_release);
    }
};

std::shared_ptr<PictureJob> PictureWorker::DecodeFile(const std::string& path, int maxSide, size_t maxFileBytes) {
    auto job = std::make_shared<PictureJob>();
    job->readPath_ = path;
    job->maxSide_ = maxSide;
    job->maxFileBytes_ = maxFileBytes;
    // Queued last, because the worker may pick the job up at once; the mutex inside makes the
    // fields set above visible to it.
    PictureWorkerThread::Get().Queue(job);
    return job;
}

std::shared_ptr<PictureJob> PictureWorker::DecodeBytes(std::vector<uint8_t> bytes, int maxSide, std::string writePath) {
    auto job = std::make_shared<PictureJob>();
    job->bytes_ = std::move(bytes);
    job->maxSide_ = maxSide;
    job->writePath_ = std::move(writePath);
    PictureWorkerThread::Get().Queue(job);
    return job;
}

void PictureWorker::Shutdown() {
    PictureWorkerThread& w = PictureWorkerThread::Get();
    std::thread thread;
    {
        std::lock_guard lock(w.mutex);
        w.stop = true;
        // Takes off only the waiting jobs; the running one takes itself off. With three waiting
        // and one running, 4 drops to 1 here and to 0 when that job ends.
        w.pending.fetch_sub(int(w.queue.size()));
        for (auto& waiting : w.queue)
            if (auto job = waiting.lock()) {
                // Safe to write from this thread: a job still in the queue has not been taken by
                // the worker, which needs this same mutex to do so.
                job->error_ = "cancelled";
                job->done_.store(true, std::memory_order_release);
            }
        w.queue.clear();
        // Moved out so the join happens without the mutex, which the worker needs to see `stop`;
        // joining under it would deadlock. The emptied handle also tells Queue to start a new
        // thread.
        thread = std::move(w.thread);
        w.wake.notify_all();
    }
    if (thread.joinable()) thread.join();
    std::lock_guard lock(w.mutex);
    w.stop = false;
}

int PictureWorker::pending() { return PictureWorkerThread::Get().pending.load(); }

}  // namespace engine
