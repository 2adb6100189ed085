// The browser's camera as the machine's frame grabber: asked for before the program starts (a
// camera there and the user's permission, as the driver is found at start-up), its frames'
// centre square scaled to 512 × 512 and made grey as the RGB grabber makes it. Part of the
// program's script (emcc --pre-js).

var zuCameraSide = 512;
var zuCameraPatienceMs = 2000;  // how long a picture waits for the camera's next frame
var zuCamera = { video: null, canvas: null, ended: false };

function zuOpenCamera(media) {
  return media.getUserMedia({ video: true, audio: false }).then(function (stream) {
    var video = document.createElement('video');
    video.muted = true;
    video.playsInline = true;
    video.srcObject = stream;
    stream.getVideoTracks().forEach(function (track) {
      track.addEventListener('ended', function () { zuCamera.ended = true; });
    });
    return video.play().then(function () {
      var canvas = document.createElement('canvas');
      canvas.width = canvas.height = zuCameraSide;
      zuCamera.canvas = canvas.getContext('2d', { willReadFrequently: true });
      zuCamera.video = video;
    });
  });
}

// The list of devices, or none when the browser does not give it in time.
function zuVideoDevices(media) {
  return Promise.race([
    media.enumerateDevices(),
    new Promise(function (resolve) {
      setTimeout(function () { resolve([]); }, zuCameraPatienceMs);
    }),
  ]);
}

Module.preRun = [].concat(Module.preRun || [], function () {
  var media = navigator.mediaDevices;
  if (!media || !media.enumerateDevices || !media.getUserMedia) return;
  addRunDependency('zu-camera');
  zuVideoDevices(media).then(function (devices) {
    if (!devices.some(function (device) { return device.kind === 'videoinput'; })) return;
    if (Module.zuAskingForCamera) Module.zuAskingForCamera(true);
    return zuOpenCamera(media);
  }).catch(function (error) {
    // Refused or failed: the machine has no frame grabber.
    console.warn('zu: no camera: ' + error);
  }).then(function () {
    if (Module.zuAskingForCamera) Module.zuAskingForCamera(false);
    removeRunDependency('zu-camera');
  });
});

Module.zuCameraPresent = function () { return zuCamera.video !== null; };
Module.zuCameraEnded = function () { return zuCamera.ended; };

// A colour as the RGB grabber makes it grey.
function zuGreyLevel(red, green, blue) {
  return Math.min(255, (306 * red + 601 * green + 117 * blue + 512) >> 10);
}

// The centre square of the frame on show, as grey levels at `frame` in the program's memory.
function zuTakeCameraFrame(frame) {
  var video = zuCamera.video;
  var side = Math.min(video.videoWidth, video.videoHeight);
  var left = Math.floor((video.videoWidth - side) / 2);
  var top = Math.floor((video.videoHeight - side) / 2);
  zuCamera.canvas.drawImage(video, left, top, side, side, 0, 0, zuCameraSide, zuCameraSide);
  var rgba = zuCamera.canvas.getImageData(0, 0, zuCameraSide, zuCameraSide).data;
  for (var i = 0, p = 0; p < rgba.length; ++i, p += 4)
    HEAPU8[frame + i] = zuGreyLevel(rgba[p], rgba[p + 1], rgba[p + 2]);
}

// Waits for the camera's next frame and takes it; done(1), or done(0) when none came in time.
Module.zuCameraPicture = function (frame, done) {
  var video = zuCamera.video;
  if (!video || zuCamera.ended) {
    done(0);
    return;
  }
  var finished = false;
  var finish = function (taken) {
    if (finished) return;
    finished = true;
    clearTimeout(timer);
    if (taken && video.readyState >= 2 && video.videoWidth > 0) zuTakeCameraFrame(frame);
    else taken = false;
    done(taken ? 1 : 0);
  };
  var timer = setTimeout(function () { finish(false); }, zuCameraPatienceMs);
  if (video.requestVideoFrameCallback)
    video.requestVideoFrameCallback(function () { finish(true); });
  else setTimeout(function () { finish(true); }, 1000 / 30);
};
