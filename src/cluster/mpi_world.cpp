// The MPI world through Open MPI's C interface; without MPI, a world of one. The libraries are
// built without it; the program velmorantix-mpi compiles this file again with VELMO_HAVE_MPI.
#include "cluster/mpi_world.h"

#include <cstdlib>
#include <stdexcept>

#ifdef VELMO_HAVE_MPI
#include <mpi.h>
#endif

namespace velmo::cluster {

// Tells whether an MPI launcher started the process and, with MPI built in, gathers every rank's
// text on rank 0. The launcher is recognised from environment variables alone, so this can be
// asked before MPI is started, or without it. The constructor joins the world and the destructor
// leaves it, so gathering has to happen between them.
bool builtWithMpi() {
#ifdef VELMO_HAVE_MPI
    return true;
#else
    return false;
#endif
}

bool startedByMpiLauncher() {
    // Open MPI's mpirun, PMIx (srun --mpi=pmix, Open MPI 4 and later) and PMI (srun, hydra).
    for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_RANK", "PMI_SIZE"}) {
        if (std::getenv(name)) return true;
    }
    return false;
}

// SLURM_NTASKS gives a count here but is no sign of a launcher in startedByMpiLauncher, so
// RunShare asks both. atoi turns a value that is no number into 0, which passes on to the next
// name.
int launchedProcesses() {
    for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMIX_SIZE", "PMI_SIZE", "SLURM_NTASKS"}) {
        if (const char* value = std::getenv(name)) {
            const int n = std::atoi(value);
            if (n > 0) return n;
        }
    }
    return 1;
}

#ifdef VELMO_HAVE_MPI

MpiWorld::MpiWorld() {
    if (!startedByMpiLauncher()) return;
    if (MPI_Init(nullptr, nullptr) != MPI_SUCCESS) throw std::runtime_error("MPI_Init failed");
    // Set only after MPI_Init succeeded, so that the destructor finalizes just what was started.
    // MPI can be started once per process, hence one joined MpiWorld.
    joined_ = true;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
    MPI_Comm_size(MPI_COMM_WORLD, &size_);
    MPI_Comm host;
    MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, rank_, MPI_INFO_NULL, &host);
    MPI_Comm_size(host, &localSize_);
    MPI_Comm_free(&host);
}

MpiWorld::~MpiWorld() {
    if (joined_) MPI_Finalize();
}

std::vector<std::string> MpiWorld::gatherOnFirst(const std::string& mine) const {
    if (!joined_) return {mine};
    // The lengths first, then the texts into one buffer at their offsets.
    const int length = static_cast<int>(mine.size());
    std::vector<int> lengths(static_cast<std::size_t>(size_));
    MPI_Gather(&length, 1, MPI_INT, lengths.data(), 1, MPI_INT, 0, MPI_COMM_WORLD);
    std::vector<int> offsets(static_cast<std::size_t>(size_), 0);
    long long total = 0;
    for (int r = 0; r < size_; ++r) {
        offsets[static_cast<std::size_t>(r)] = static_cast<int>(total);
        total += lengths[static_cast<std::size_t>(r)];
    }
    std::string all(rank_ == 0 ? static_cast<std::size_t>(total) : 0, '\0');
    MPI_Gatherv(mine.data(), length, MPI_CHAR, all.data(), lengths.data(), offsets.data(), MPI_CHAR,
                0, MPI_COMM_WORLD);
    if (rank_ != 0) return {};
    std::vector<std::string> texts;
    for (int r = 0; r < size_; ++r) {
        texts.push_back(all.substr(static_cast<std::size_t>(offsets[static_cast<std::size_t>(r)]),
                                   static_cast<std::size_t>(lengths[static_cast<std::size_t>(r)])));
    }
    return texts;
}

bool MpiWorld::everyRank(bool mine) const {
    if (!joined_) return mine;
    int ok = mine ? 1 : 0;
    int all = 0;
    MPI_Allreduce(&ok, &all, 1, MPI_INT, MPI_LAND, MPI_COMM_WORLD);
    return all != 0;
}

namespace {
constexpr int kPieceBytes = 1 << 20;
constexpr int kPieceTag = 7;
}  // namespace

void MpiWorld::sendToFirst(const ReadPiece& read) const {
    std::vector<char> buffer(kPieceBytes);
    for (;;) {
        const std::size_t size = read(buffer.data(), buffer.size());
        MPI_Send(buffer.data(), static_cast<int>(size), MPI_CHAR, 0, kPieceTag, MPI_COMM_WORLD);
        if (size == 0) return;  // the empty piece ends the stream
    }
}

void MpiWorld::receiveFrom(int rank, const WritePiece& write) const {
    std::vector<char> buffer(kPieceBytes);
    for (;;) {
        MPI_Status status;
        MPI_Recv(buffer.data(), kPieceBytes, MPI_CHAR, rank, kPieceTag, MPI_COMM_WORLD, &status);
        int size = 0;
        MPI_Get_count(&status, MPI_CHAR, &size);
        if (size == 0) return;
        write(buffer.data(), static_cast<std::size_t>(size));
    }
}

#else

MpiWorld::MpiWorld() = default;
MpiWorld::~MpiWorld() = default;

std::vector<std::string> MpiWorld::gatherOnFirst(const std::string& mine) const {
    return {mine};
}

bool MpiWorld::everyRank(bool mine) const {
    return mine;
}

// A world of one has no other rank to send or receive.
void MpiWorld::sendToFirst(const ReadPiece& /*read*/) const {}
void MpiWorld::receiveFrom(int /*rank*/, const WritePiece& /*write*/) const {}

#endif

}  // namespace velmo::cluster
