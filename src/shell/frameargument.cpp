// A frame that another program keeps is named by its System V shared-memory identifier (read
// as "%i" reads numbers); the program works in that memory without clearing it. A name that is
// not a number is an image file to load. The program never runs on a frame it could not locate.
#include "shell/frameargument.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/sharedmemory.h"
#include "services/imageframe.h"
#include "services/messagebox.h"
#include "shell/switches.h"
#include "sources/tiffmessages.h"
#include "sources/tiffreader.h"

namespace zu {

namespace {

ImageConverter Converter = nullptr;
bool ImageRequired = false;

// The whole argument must read as a number: decimal, "0x" hexadecimal or leading-zero octal.
bool ReadsAsNumber(const char* arg, long& value) {
  if (arg[0] == 0 || std::isspace(static_cast<unsigned char>(arg[0]))) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtol(arg, &end, 0);
  if (*end != 0) return false;
  if (errno == ERANGE) value = -1;  // a number, but no segment can carry it
  return true;
}

bool AttachSegment(const char* arg, long id, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = "zu: shared-memory segment " + std::string(arg) + " " + why;
    return false;
  };
  if (id < 0 || id > INT_MAX) return fail("does not exist");
  std::size_t bytes = 0;
  if (!SharedSegmentSize(static_cast<int>(id), bytes))
    return fail("cannot be used: " + std::string(std::strerror(errno)));
  if (bytes < kFrameBytes)
    return fail("holds " + std::to_string(bytes) + " bytes; the frame needs " +
                std::to_string(kFrameBytes));
  uint8_t* memory = AttachSharedSegment(static_cast<int>(id));
  if (memory == nullptr) return fail("cannot be attached: " + std::string(std::strerror(errno)));
  UseExistingFrame(memory);
  RedisplayPending = kRedisplayWanted;
  return true;
}

bool AllocateFrame() {
  if (AllocImageFrame() != 0) return true;
  MessageBox("Not free memory"_cp);
  return false;
}

// The named file, open; `readFrom` receives the host name its bytes can be read by again,
// `why` the reason when it cannot be read.
FILE* OpenImageArgument(const char* arg, std::string& readFrom, std::string& why) {
  if (HostPath(ProgramPath(arg).c_str()) != arg) {
    why = "the name cannot be written in code page 866";
    return nullptr;
  }
  return OpenNamedInput(arg, readFrom, why);
}

// A file outside the reader's subset is converted, and says so, since the picture the user
// sees is then not the file's own bytes. `why` says why not, when the converter could tell.
bool Converted(const char* arg, const std::string& readFrom, std::string& why) {
  GreyPicture picture;
  if (Converter == nullptr || !Converter(readFrom, picture, why)) return false;
  PlaceGreyPicture(picture);
  std::fprintf(stderr,
               "zu: %s is not a TIFF file of the program's own kind: converted to %i × %i grey "
               "levels and loaded\n",
               arg, picture.width, picture.height);
  return true;
}

bool LoadImageArgument(const char* arg, FILE* file, const std::string& readFrom,
                       std::string& error) {
  if (!AllocateFrame()) return false;
  int16_t result = ReadTiffFrom(file);
  std::string why;
  if (result == kOutsideSubset && Converted(arg, readFrom, why)) result = 0;
  if (ImageRequired && TiffReadErrorText(result) != nullptr) {
    error = "zu: " + std::string(arg) + " cannot be loaded: " +
            (why.empty() ? std::string(TiffReadErrorText(result)) : why);
    return false;
  }
  ReportTiffReadError(result);
  RedisplayPending = kRedisplayWanted;
  return true;
}

}  // namespace

void SetImageConverter(ImageConverter converter) { Converter = converter; }

void RequireImageArgument() { ImageRequired = true; }

bool ProvideImageFrame(int argc, char** argv, std::string& error) {
  if (argc <= 1) return AllocateFrame();
  if (argc > 2) {
    error = "zu: \"" + std::string(argv[2]) +
            "\" is not understood: only one frame or image may be named, before the switches "
            "(frame, then /NS, /NN or /NC, then /RGB)";
    return false;
  }
  const char* arg = argv[1];
  long id = 0;
  if (ReadsAsNumber(arg, id)) return AttachSegment(arg, id, error);
  std::string readFrom, why;
  if (FILE* file = OpenImageArgument(arg, readFrom, why)) {
    const bool loaded = LoadImageArgument(arg, file, readFrom, error);
    std::fclose(file);
    return loaded;
  }
  if (LooksLikeSwitch(arg)) {
    error = "zu: \"" + std::string(arg) +
            "\" is not a switch in its place (the order is: frame, then /NS, /NN or /NC, then "
            "/RGB; upper case)";
    return false;
  }
  error = "zu: \"" + std::string(arg) +
          "\" is neither a shared-memory segment number nor a readable image file (" + why + ")";
  return false;
}

}  // namespace zu
