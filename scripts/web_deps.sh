#!/usr/bin/env bash
# Builds the libraries of the web edition with emscripten from Debian's source packages, at the
# versions the desktop build links (the installed -dev packages), into a cache outside the clone:
#   ${ZC_WEB_CACHE:-${XDG_CACHE_HOME:-~/.cache}/zentrix-crumbix-web}/<name>-<version>/
# A library whose folder is complete is not built again. Prints nothing but progress; the last line
# written to $CACHE/prefixes.txt lists the install folders for the web build's CMake.
# Needs deb-src entries (scripts/setup.sh adds them) and emscripten.
set -euo pipefail
cd "$(dirname "$0")/.."

CACHE=${ZC_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zentrix-crumbix-web}
JOBS=${ZC_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}
# The preinstalled node does not look in Debian's module folder, where emcc's acorn lives.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$CACHE/src"
LOG=$CACHE/build.log
: >"$LOG"

log() { echo "web_deps: $*"; }
die() {
  echo "web_deps: $*" >&2
  echo "web_deps: the last lines of $LOG:" >&2
  tail -n 30 "$LOG" >&2 || true
  exit 1
}
command -v emcc >/dev/null || die "emcc not found: run ./scripts/setup.sh"

# The version of the source package the desktop build uses: the installed -dev package's, or the
# newest source of the registry when that exact one is gone (security updates replace them).
installed_version() {
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true
}

# fetch SOURCE-PACKAGE DEV-PACKAGE: unpacks the source into $CACHE/src/<pkg>-<version> (once) and
# sets SRC and VERSION.
fetch() {
  local pkg=$1 dev=$2 want have
  want=$(installed_version "$dev")
  have=$(apt-cache showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1)
  [ -n "$have" ] || die "no source package $pkg: is there a deb-src entry? (./scripts/setup.sh adds one)"
  if [ -n "$want" ] && apt-cache showsrc "$pkg" | grep -x "Version: $want" >/dev/null; then
    VERSION=$want
  else
    [ -z "$want" ] || log "$pkg $want is no longer in the registry's sources; using $have"
    VERSION=$have
  fi
  SRC=$CACHE/src/$pkg-$VERSION
  if [ ! -f "$SRC/.unpacked" ]; then
    log "fetching $pkg $VERSION"
    rm -rf "$SRC" "$CACHE/src/dl-$pkg"
    mkdir -p "$CACHE/src/dl-$pkg"
    # Only the upstream tarball is used (Debian's patches concern its packaging); a mirror that
    # lacks the .dsc or the Debian part still serves.
    (cd "$CACHE/src/dl-$pkg" && apt-get source --download-only "$pkg=$VERSION") >>"$LOG" 2>&1 ||
      log "apt-get source $pkg=$VERSION reported errors (see $LOG); using the upstream tarball it fetched"
    local orig
    orig=$(ls "$CACHE/src/dl-$pkg"/*.orig.tar.* 2>/dev/null | grep -v -e '\.asc$' -e 'orig-' | head -n 1)
    [ -n "$orig" ] || die "apt-get source $pkg=$VERSION fetched no upstream tarball"
    mkdir -p "$SRC"
    tar -xf "$orig" -C "$SRC" --strip-components=1 || die "cannot unpack $orig"
    rm -rf "$CACHE/src/dl-$pkg"
    touch "$SRC/.unpacked"
  fi
}

PREFIXES=()
# begin NAME: sets OUT to the install folder and returns 1 when it is complete already.
begin() {
  OUT=$CACHE/$1-$VERSION
  PREFIXES+=("$OUT")
  if [ -f "$OUT/.complete" ]; then
    log "$1 $VERSION cached"
    return 1
  fi
  log "building $1 $VERSION"
  rm -rf "$OUT" "$CACHE/work-$1"
  mkdir -p "$OUT" "$CACHE/work-$1"
  STARTED=$SECONDS
  return 0
}
finish() {
  rm -rf "$CACHE/work-$1"
  touch "$OUT/.complete"
  log "$1 built in $((SECONDS - STARTED)) s"
}

CFLAGS_WEB="-O2"
total=$SECONDS

# static_lib NAME LIB FLAGS... -- SOURCES...: compiles the sources with emcc (in parallel, through
# ninja) into $OUT/lib/LIB. The SDL libraries are built this way rather than by their own build
# systems: a configure step links a test program per feature check, minutes of emcc on two cores.
static_lib() {
  local name=$1 lib=$2 work=$CACHE/work-$1 flags=() src
  shift 2
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  mkdir -p "$work" "$OUT/lib"
  {
    echo "rule cc"
    echo "  command = emcc -O2 -w ${flags[*]} -MD -MF \$out.d -c \$in -o \$out"
    echo "  depfile = \$out.d"
    echo "rule ar"
    echo "  command = emar rcs \$out \$in"
    local objs=() i=0
    for src in "$@"; do
      i=$((i + 1))
      echo "build o/$i.o: cc $src"
      objs+=("o/$i.o")
    done
    echo "build $OUT/lib/$lib: ar ${objs[*]}"
  } >"$work/build.ninja"
  ninja -C "$work" -j "$JOBS" >>"$LOG" 2>&1 || die "building $name failed"
}

fetch libsdl2 libsdl2-dev
if begin sdl2; then
  # The emscripten configuration of SDL's own headers (SDL_config_emscripten.h): single-threaded,
  # the browser's video, audio, joystick and file system back ends.
  s=$SRC/src
  files=("$s"/*.c)
  for d in atomic audio audio/emscripten audio/dummy audio/disk cpuinfo dynapi events file filesystem/emscripten \
    haptic haptic/dummy joystick joystick/emscripten libm loadso/dlopen locale locale/emscripten misc \
    misc/emscripten power power/emscripten render render/software render/opengles2 sensor sensor/dummy stdlib \
    thread thread/generic timer timer/unix video video/emscripten video/yuv2rgb; do
    files+=("$s/$d"/*.c)
  done
  files+=("$s/hidapi/SDL_hidapi.c")
  static_lib sdl2 libSDL2.a -I"$SRC/include" -- "${files[@]}"
  mkdir -p "$OUT/include/SDL2"
  cp "$SRC"/include/*.h "$OUT/include/SDL2/"
  finish sdl2
fi
SDL2_INCLUDE=$OUT/include/SDL2

fetch freetype libfreetype-dev
if begin freetype; then
  # FreeType's own module list for a static build, without the optional compression and PNG glyphs.
  f=$SRC/src
  static_lib freetype libfreetype.a -DFT2_BUILD_LIBRARY -I"$SRC/include" -- \
    "$f"/autofit/autofit.c "$f"/base/ftbase.c "$f"/base/ftbbox.c "$f"/base/ftbdf.c "$f"/base/ftbitmap.c \
    "$f"/base/ftcid.c "$f"/base/ftfstype.c "$f"/base/ftgasp.c "$f"/base/ftglyph.c "$f"/base/ftgxval.c \
    "$f"/base/ftinit.c "$f"/base/ftmm.c "$f"/base/ftotval.c "$f"/base/ftpatent.c "$f"/base/ftpfr.c \
    "$f"/base/ftstroke.c "$f"/base/ftsynth.c "$f"/base/fttype1.c "$f"/base/ftwinfnt.c "$f"/base/ftsystem.c \
    "$f"/base/ftdebug.c "$f"/bdf/bdf.c "$f"/bzip2/ftbzip2.c "$f"/cache/ftcache.c "$f"/cff/cff.c \
    "$f"/cid/type1cid.c "$f"/gzip/ftgzip.c "$f"/lzw/ftlzw.c "$f"/pcf/pcf.c "$f"/pfr/pfr.c \
    "$f"/psaux/psaux.c "$f"/pshinter/pshinter.c "$f"/psnames/psnames.c "$f"/raster/raster.c \
    "$f"/sdf/sdf.c "$f"/sfnt/sfnt.c "$f"/smooth/smooth.c "$f"/svg/svg.c "$f"/truetype/truetype.c \
    "$f"/type1/type1.c "$f"/type42/type42.c "$f"/winfonts/winfnt.c
  mkdir -p "$OUT/include"
  cp -r "$SRC/include/." "$OUT/include/freetype2/"
  finish freetype
fi
FREETYPE_INCLUDE=$OUT/include/freetype2

fetch libsdl2-ttf libsdl2-ttf-dev
if begin sdl2_ttf; then
  # Latin text only: no HarfBuzz shaping on the web (right-to-left scripts stay a desktop feature).
  static_lib sdl2_ttf libSDL2_ttf.a -I"$SDL2_INCLUDE" -I"$FREETYPE_INCLUDE" -DTTF_USE_HARFBUZZ=0 -- "$SRC/SDL_ttf.c"
  mkdir -p "$OUT/include/SDL2"
  cp "$SRC/SDL_ttf.h" "$OUT/include/SDL2/"
  finish sdl2_ttf
fi

fetch libsdl2-image libsdl2-image-dev
if begin sdl2_image; then
  # PNG and JPEG through the bundled stb_image, SVG through the bundled nanosvg, PNG saving through
  # the bundled miniz; the other formats compile to stubs.
  static_lib sdl2_image libSDL2_image.a -I"$SDL2_INCLUDE" -I"$SRC" -DUSE_STBIMAGE -DLOAD_PNG -DLOAD_JPG -DLOAD_SVG \
    -DLOAD_BMP -- "$SRC"/IMG.c "$SRC"/IMG_bmp.c "$SRC"/IMG_jpg.c "$SRC"/IMG_png.c "$SRC"/IMG_stb.c "$SRC"/IMG_svg.c \
    "$SRC"/IMG_avif.c "$SRC"/IMG_gif.c "$SRC"/IMG_jxl.c "$SRC"/IMG_lbm.c "$SRC"/IMG_pcx.c "$SRC"/IMG_pnm.c \
    "$SRC"/IMG_qoi.c "$SRC"/IMG_tga.c "$SRC"/IMG_tif.c "$SRC"/IMG_webp.c "$SRC"/IMG_xcf.c "$SRC"/IMG_xpm.c \
    "$SRC"/IMG_xv.c "$SRC"/IMG_xxx.c
  mkdir -p "$OUT/include/SDL2"
  cp "$SRC/SDL_image.h" "$OUT/include/SDL2/"
  finish sdl2_image
fi

fetch libsdl2-mixer libsdl2-mixer-dev
if begin sdl2_mixer; then
  # The game's sounds and music are OGG, decoded by the bundled stb_vorbis; WAV is built in.
  static_lib sdl2_mixer libSDL2_mixer.a -I"$SDL2_INCLUDE" -I"$SRC/include" -I"$SRC/src" -I"$SRC/src/codecs" \
    -DMUSIC_WAV -DMUSIC_OGG -DOGG_USE_STB -- "$SRC"/src/*.c "$SRC"/src/codecs/*.c
  mkdir -p "$OUT/include/SDL2"
  cp "$SRC/include/SDL_mixer.h" "$OUT/include/SDL2/"
  finish sdl2_mixer
fi

fetch sqlite3 libsqlite3-dev
if begin sqlite3; then
  # The amalgamation is generated by the source tree's own tools (built natively, tclsh); only
  # sqlite3.c is compiled for the web, single-threaded, without loadable extensions.
  (cd "$CACHE/work-sqlite3" && "$SRC/configure" --disable-tcl >>"$LOG" 2>&1 && make -j "$JOBS" sqlite3.c >>"$LOG" 2>&1) ||
    die "generating the sqlite3 amalgamation failed"
  mkdir -p "$OUT/include" "$OUT/lib"
  # One tab holds the store: exclusive locking lets WAL work without shared memory, which the
  # browser's file system does not have.
  emcc $CFLAGS_WEB -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 \
    -c "$CACHE/work-sqlite3/sqlite3.c" -o "$CACHE/work-sqlite3/sqlite3.o" >>"$LOG" 2>&1 || die "compiling sqlite3 failed"
  emar rcs "$OUT/lib/libsqlite3.a" "$CACHE/work-sqlite3/sqlite3.o"
  cp "$CACHE/work-sqlite3/sqlite3.h" "$SRC/src/sqlite3ext.h" "$OUT/include/" 2>/dev/null ||
    cp "$CACHE/work-sqlite3/sqlite3.h" "$OUT/include/"
  finish sqlite3
fi

fetch openssl libssl-dev
if begin openssl; then
  # libcrypto only (the catalogue's AES-256-CBC through EVP), no assembly, no threads, none of the
  # protocol or legacy parts.
  (cd "$CACHE/work-openssl" &&
    CC=emcc AR=emar RANLIB=emranlib "$SRC/Configure" linux-generic32 --prefix="$OUT" --libdir=lib \
      no-asm no-threads no-shared no-dso no-engine no-module no-tests no-async no-sock no-secure-memory \
      no-ui-console no-autoload-config no-ssl no-tls no-dtls no-comp no-ocsp no-cms no-ts no-srp \
      no-ct no-cmp no-rfc3779 no-legacy no-deprecated no-des no-rc2 no-rc4 no-idea no-seed no-camellia \
      no-cast no-bf no-md4 no-mdc2 no-rmd160 no-whirlpool no-sm2 no-sm3 no-sm4 no-aria no-siphash no-poly1305 \
      no-chacha no-scrypt no-dsa no-dh no-ec no-ec2m no-ecdh no-ecdsa no-gost no-ocb no-siv no-blake2 \
      no-padlockeng no-err no-filenames no-multiblock no-cached-fetch \
      -O2 >>"$LOG" 2>&1 &&
    make -j "$JOBS" build_generated >>"$LOG" 2>&1 && make -j "$JOBS" libcrypto.a >>"$LOG" 2>&1) ||
    die "building libcrypto failed"
  mkdir -p "$OUT/include/openssl" "$OUT/lib"
  cp "$CACHE/work-openssl/libcrypto.a" "$OUT/lib/"
  cp "$SRC"/include/openssl/*.h "$OUT/include/openssl/"
  cp "$CACHE/work-openssl"/include/openssl/*.h "$OUT/include/openssl/"
  finish openssl
fi

fetch simdjson libsimdjson-dev
if begin simdjson; then
  mkdir -p "$OUT/include" "$OUT/lib"
  em++ $CFLAGS_WEB -std=c++17 -c "$SRC/singleheader/simdjson.cpp" -I"$SRC/singleheader" \
    -o "$CACHE/work-simdjson/simdjson.o" >>"$LOG" 2>&1 || die "compiling simdjson failed"
  emar rcs "$OUT/lib/libsimdjson.a" "$CACHE/work-simdjson/simdjson.o"
  cp "$SRC/singleheader/simdjson.h" "$OUT/include/"
  finish simdjson
fi

fetch nlohmann-json3 nlohmann-json3-dev
if begin nlohmann_json; then
  mkdir -p "$OUT/include"
  cp -r "$SRC/single_include/nlohmann" "$OUT/include/"
  finish nlohmann_json
fi

printf '%s\n' "${PREFIXES[@]}" >"$CACHE/prefixes.txt"
log "done in $((SECONDS - total)) s; libraries in $CACHE"
