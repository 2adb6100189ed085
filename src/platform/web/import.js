// Images the browser decodes (JPEG, PNG, WebP …), made into files of the program's kind as
// zu --import makes them: upright by their EXIF orientation, shrunk to fit 512 × 512 with
// their shape kept (never enlarged), grey as the RGB grabber makes it, uncompressed, behind the
// header of the program's own writer. Part of the program's script (emcc --pre-js, after
// camera.js and storage.js).

var zuImportSide = 512;

// The size a picture of `width` × `height` is shrunk to.
function zuImportSize(width, height) {
  var scale = Math.min(1, zuImportSide / width, zuImportSide / height);
  var fit = function (side) {
    return Math.min(zuImportSide, Math.max(1, Math.round(side * scale)));
  };
  return { width: fit(width), height: fit(height) };
}

function zuTiffFile(grey, width, height) {
  var at = Module._zu_web_tiff_header(width, height);
  var size = Module._zu_web_tiff_header_size();
  var file = new Uint8Array(size + grey.length);
  file.set(HEAPU8.subarray(at, at + size));
  file.set(grey, size);
  return file;
}

// Resolves to the name the picture was added under ("photo.jpg" becomes "photo.tif"); rejects
// when the browser cannot decode the file.
Module.zuImportImage = function (name, blob) {
  return createImageBitmap(blob, { imageOrientation: 'from-image' }).then(function (bitmap) {
    var size = zuImportSize(bitmap.width, bitmap.height);
    var canvas = document.createElement('canvas');
    canvas.width = size.width;
    canvas.height = size.height;
    var context = canvas.getContext('2d', { willReadFrequently: true });
    context.imageSmoothingQuality = 'high';
    context.drawImage(bitmap, 0, 0, size.width, size.height);
    bitmap.close();
    var rgba = context.getImageData(0, 0, size.width, size.height).data;
    var grey = new Uint8Array(size.width * size.height);
    for (var i = 0; i < grey.length; ++i)
      grey[i] = zuGreyLevel(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]);
    var added = name.replace(/\.[^.]*$/, '') + '.tif';
    return Module.zuAddFile(added, zuTiffFile(grey, size.width, size.height)).then(function () {
      return added;
    });
  });
};
