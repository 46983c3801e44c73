// The MPI world a run is part of: started by mpirun or srun, each process is one rank and plays
// one part of the run; started on its own, a process is the one rank of a world of one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace velmo::cluster {

// True when the program was built with MPI (velmorantix-mpi).
bool builtWithMpi();

// True when an MPI launcher started this process (its rank is in the environment).
bool startedByMpiLauncher();

// The number of processes the launcher started, from the environment; 1 when none says.
int launchedProcesses();

class MpiWorld {
public:
    // Joins the launcher's world when there is one and MPI is built in.
    MpiWorld();
    ~MpiWorld();
    MpiWorld(const MpiWorld&) = delete;
    MpiWorld& operator=(const MpiWorld&) = delete;

    int rank() const { return rank_; }
    int size() const { return size_; }
    // The ranks on this host, which share its cores.
    int ranksOnThisHost() const { return localSize_; }

    // Every rank's text, in rank order, on rank 0; nothing on the others.
    std::vector<std::string> gatherOnFirst(const std::string& mine) const;
    // True on every rank when `mine` is true on every rank.
    bool everyRank(bool mine) const;

    // A stream of bytes from one rank to rank 0, piece by piece, so that neither holds it whole:
    // `read` fills a buffer and gives how many bytes it put there, 0 at the end; `write` takes
    // each piece as it arrives. Rank 0 takes the ranks' streams in the order it asks for them.
    using ReadPiece = std::function<std::size_t(char* buffer, std::size_t size)>;
    using WritePiece = std::function<void(const char* bytes, std::size_t size)>;
    void sendToFirst(const ReadPiece& read) const;
    void receiveFrom(int rank, const WritePiece& write) const;

private:
    bool joined_ = false;
    int rank_ = 0;
    int size_ = 1;
    int localSize_ = 1;
};

}  // namespace velmo::cluster
