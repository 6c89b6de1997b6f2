// The texture sheets of an earlier start, kept on disk so that a start with the same program, art
// and fonts uploads them as they are instead of painting every picture again.
//
// The game sees SheetCache: before it packs the sheets it asks for the pictures the cached sheets
// were packed from, compares them with what it registered, and either takes the sheets or paints
// as usual and hands the result over to be written. The desktop host keeps the file
// (FileSheetCache); builds and tools without one pass none and always paint.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/svg.h"
#include "platform/texture.h"

namespace platform {

class Bitmap;
class Workers;

// One registered picture of the atlas: its sheet, its size and inset as registered, its name,
// and where the packing put it (x = y = -1: on no sheet).
struct AtlasPicture {
    int sheet = 0;
    int width = 0;
    int height = 0;
    int inset = 0;
    std::string name;
    int x = -1;
    int y = -1;

    // The same registration (the place is the packing's answer to it, not part of it).
    bool SameAs(const AtlasPicture& o) const {
        return sheet == o.sheet && width == o.width && height == o.height && inset == o.inset && name == o.name;
    }
};

class SheetCache {
public:
    virtual ~SheetCache() = default;

    // The pictures of the cached sheets made at this art scale, in the order they were
    // registered, or null when there are none to use (no file, a damaged one, another program,
    // other art or fonts, another scale). Waits for the check of the file's pixels.
    virtual const std::vector<AtlasPicture>* Pictures(double art_k) = 0;
    // How many sheets those pictures are on, and sheet s as a texture source with its mip levels,
    // reading the file in place; only after Pictures gave pictures.
    virtual int SheetCount() const = 0;
    virtual std::unique_ptr<TextureSource> Sheet(int s) const = 0;

    // After a start that painted: the sheets (unchanged from now on; kept alive by the writer
    // while it reads them, and emptied once the file holds them if MoveToFileWhenSaved is used),
    // the pictures they were packed from, and the art bounds the registration asked for, written
    // for the next start in the background with the pictures kept by KeepPicture. A failure to
    // write is silent: the next start paints again.
    virtual void Save(double art_k, std::vector<AtlasPicture> pictures,
                      std::vector<std::shared_ptr<Bitmap>> sheets, std::map<std::string, Rect> bounds) = 0;
    // With Save: the texture sources reading those sheets (one per sheet), which read the file
    // instead once it is written (see FileSheetCache::MoveSavedSheets); then the sheets' memory is
    // given back and they read as transparent. The sources must live as long as the cache.
    virtual void MoveToFileWhenSaved(std::vector<TextureSource*> sources) = 0;

    // A picture of an art asset outside the sheets (the start-up pictures): the one kept for this
    // asset and placement, or null. Waits for the check of the file's pixels.
    virtual std::unique_ptr<Bitmap> Picture(const std::string& asset, const ArtPlacement& at) = 0;
    // Keeps such a picture (a copy of it) for the next Save; one whose size is not its
    // placement's is not kept.
    virtual void KeepPicture(const std::string& asset, const ArtPlacement& at, const Bitmap& picture) = 0;
};

// The cache as one file. Validated from end to end (magic, version, key, sizes, checksums), and
// ignored when anything is off; written aside and renamed into place, so a reader never sees half
// a file. The key covers the file format, the program and the libraries loaded with it (their
// build ids; librsvg, loaded only to paint, by its file's), and the contents of every art and font file; the sheets are keyed with the art
// scale too, the art bounds without it (they are known before the window gives the scale).
class FileSheetCache final : public SheetCache {
public:
    // `path`: the file (empty: nothing is read or written); the pixels are checked on `workers`.
    FileSheetCache(std::string path, Workers& workers);
    ~FileSheetCache() override;

    // Reads the file's description against the key of the files in `input_dirs` (every regular
    // file in each, by name and contents) and starts checking its pixels on the workers. Also
    // removes the temporary files of writers that are gone.
    void Open(const std::vector<std::string>& input_dirs);
    // The art bounds the last painting start asked for; null without a usable file.
    const std::map<std::string, Rect>* Bounds() const;
    // The file holds a picture for this asset and placement (its pixels not checked yet).
    bool HasPicture(const std::string& asset, const ArtPlacement& at) const;
    // The byte order the sheets are written in: the one the GPU takes as it is.
    void SetPixelOrder(PixelOrder order) { order_ = order; }
    // Waits for a Save in progress (tests, and the end of a run that wants the file).
    void WaitSaved();
    // A Save that finished: the file was written and renamed into place.
    bool Saved() const;
    // Sheets handed out by Sheet: this start took them from the file.
    int SheetsTaken() const { return taken_; }
    // On the thread that draws, between frames: once a Save has written the file, the sources
    // given to MoveToFileWhenSaved read it, and the painted sheets' memory goes. True when that
    // happened now.
    bool MoveSavedSheets();

    const std::vector<AtlasPicture>* Pictures(double art_k) override;
    int SheetCount() const override;
    std::unique_ptr<TextureSource> Sheet(int s) const override;
    void Save(double art_k, std::vector<AtlasPicture> pictures, std::vector<std::shared_ptr<Bitmap>> sheets,
              std::map<std::string, Rect> bounds) override;
    void MoveToFileWhenSaved(std::vector<TextureSource*> sources) override { moving_ = std::move(sources); }
    std::unique_ptr<Bitmap> Picture(const std::string& asset, const ArtPlacement& at) override;
    void KeepPicture(const std::string& asset, const ArtPlacement& at, const Bitmap& picture) override;

    // The key parts, for tests: a hash of the program and its libraries, and of the input files.
    static uint64_t ProgramKey();
    static uint64_t InputKey(const std::vector<std::string>& dirs);
    // The GNU build id of a library on disk, read from its notes without loading it; empty when
    // the file is no ELF object of this machine's kind or has none.
    static std::string BuildIdOfFile(const std::string& path);

    struct Loaded;  // the file as read
    struct Writer;  // a Save in progress
    struct Kept {   // a picture outside the sheets, for the next Save
        std::string asset;
        ArtPlacement at;
        std::shared_ptr<const Bitmap> picture;
    };

private:
    bool PixelsChecked();
    std::vector<Kept> kept_;
    std::vector<TextureSource*> moving_;  // to read the file once it is written
    std::string path_;
    Workers& workers_;
    PixelOrder order_ = PixelOrder::Bgra;
    uint64_t bounds_key_ = 0;
    std::shared_ptr<Loaded> loaded_;
    std::shared_ptr<Writer> writer_;
    mutable int taken_ = 0;
};

// Hash of bytes, 64 bits (the cache's keys and checksums).
uint64_t HashBytes(const void* data, size_t size, uint64_t seed = 0);

}  // namespace platform
