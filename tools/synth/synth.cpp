// ashgrave-synth: renders a sound recipe (content/audio/NAME.txt) to a 16-bit mono 44.1 kHz WAV.
//
//   ashgrave-synth RECIPE OUTPUT.wav
//
// A recipe is a line-based text; '#' starts a comment. See content/README.md ("Audio") for the
// format. Sound effects place notes at times in seconds; music places patterns on a step grid and
// renders into a ring as long as the song, so every tail wraps into the start and the loop is seamless.
// Everything is deterministic: the noise comes from a fixed seed per note.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2 * std::numbers::pi;
// Caps sound effects only; the length of music follows from its bars and tempo.
constexpr double kMaxSoundSeconds = 1.5;

// A fault in the recipe text. Parse catches it to add the line number, and main prints it like any
// other exception.
struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Noise has no waveform of its own: Render draws it from the note's generator and skips the
// oscillator.
enum class Wave { Sine, Triangle, Square, Saw, Noise };

// The defaults make a short pluck: with sustain 0 a note falls silent 0.105 s after its start,
// however long it is held.
struct Voice {
  Wave wave = Wave::Sine;
  double volume = 0.5;
  double attack = 0.005, decay = 0.1, sustain = 0.0, release = 0.05;
  double duty = 0.5;       // square only
  double sweep = 0;        // semitones travelled from the note's pitch
  double sweepTime = 0;    // seconds the sweep takes; 0 = the note's length
  double noise = 0;        // white noise mixed into the wave, 0..1
  double detune = 0;       // cents of a second oscillator; 0 = none
  double vibrato = 0;      // cents of depth
  double vibratoRate = 5;  // Hz
  double lowpass = 0;      // Hz; 0 = off
  double highpass = 0;     // Hz; 0 = off
  double q = 0.707;
  std::string note = "A4";  // the pitch of a trigger token ("x") in a pattern
};

struct Note {
  // Points into Recipe::voices. Map nodes do not move when voices are added or the recipe is
  // moved, but a copied recipe would still point at the original's voices.
  const Voice* voice;
  double start;   // seconds
  double length;  // seconds the key is held; the release follows
  double hz;
  double velocity;  // 0..1
};

// The RBJ biquad, one per note; fixed cut-off.
class Biquad {
 public:
  // The cut-off is held to 0.45 of the sample rate, 19845 Hz, to stay below half the rate. q must
  // be above 0, which SetVoiceParam ensures. Dividing by a0 here spares Step the division.
  Biquad(bool low, double hz, double q) {
    const double w = kTwoPi * std::min(hz, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    if (low) {
      b0_ = (1 - c) / 2 / a0;
      b1_ = (1 - c) / a0;
    } else {
      b0_ = (1 + c) / 2 / a0;
      b1_ = -(1 + c) / a0;
    }
    b2_ = b0_;
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
  }
  double Step(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value is overwritten first; the other way round both delays would hold the same
    // sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Gain at time t for a key held `held` seconds. The release starts from the level reached, not
// from sustain. With the default voice held 0.055 s, the decay is half done and the level 0.5; at
// t = 0.08 half the release has passed, giving 0.25.
double Envelope(const Voice& v, double t, double held) {
  auto level = [&](double at) {
    if (at < v.attack) return v.attack > 0 ? at / v.attack : 1.0;
    const double d = at - v.attack;
    // A decay of 0 never enters this branch, so it never divides.
    if (d < v.decay) return 1 - (1 - v.sustain) * (d / v.decay);
    return v.sustain;
  };
  if (t < held) return level(t);
  const double r = t - held;
  // This also catches a release of 0 before the division below.
  if (r >= v.release) return 0;
  return level(held) * (1 - r / v.release);
}

// The phase counts cycles, not radians, and only its fraction matters. The triangle goes from -1
// at 0 through 0 at 0.25 to 1 at 0.5 and back.
double Oscillator(Wave wave, double phase, double duty) {
  const double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * p);
    case Wave::Triangle:
      return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Square:
      return p < duty ? 1 : -1;
    case Wave::Saw:
      return 2 * p - 1;
    case Wave::Noise:
      return 0;
  }
  return 0;
}

// Adds one note into `out`; with `ring` the samples wrap around the buffer's end.
void Render(const Note& n, std::uint32_t seed, std::vector<double>& out, bool ring) {
  // Each sample passes through pitch, oscillator, filters and envelope, in that order, and is
  // added to what is already in the buffer, so notes overlap freely.
  const Voice& v = *n.voice;
  const double total = n.length + v.release;
  const auto count = static_cast<std::size_t>(total * kRate);
  const auto first = static_cast<std::size_t>(std::llround(n.start * kRate));
  // Without a sweep time of its own the sweep spans the held length; the floor of 1 ms keeps the
  // divisor above 0.
  const double sweepTime = v.sweepTime > 0 ? v.sweepTime : std::max(n.length, 1e-3);
  // An xorshift generator whose whole state comes from the seed, so the same seed always gives the
  // same noise.
  std::uint32_t rng = seed * 2654435761u + 12345u;
  auto white = [&] {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // Maps the 32-bit range to -1..1; the middle value 2147483648 becomes 0.
    return static_cast<double>(rng) / 2147483648.0 - 1.0;
  };
  // The filters are new for each note, so no ringing carries over from one note to the next.
  std::vector<Biquad> filters;
  if (v.lowpass > 0) filters.emplace_back(true, v.lowpass, v.q);
  if (v.highpass > 0) filters.emplace_back(false, v.highpass, v.q);
  double phase = 0, phase2 = 0;
  // 1200 cents make an octave: a detune of 10 gives a ratio of 1.0058, or about 442.5 Hz beside
  // 440.
  const double detune = std::pow(2.0, v.detune / 1200.0);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double hz = n.hz;
    if (v.sweep != 0 || v.vibrato != 0) {
      // The pitch stays at the sweep's end once it is reached. A sweep of -12 takes 440 Hz to
      // about 311 Hz half-way and to 220 Hz at the end.
      double semis = v.sweep * std::min(t / sweepTime, 1.0);
      if (v.vibrato != 0) semis += v.vibrato / 100.0 * std::sin(kTwoPi * v.vibratoRate * t);
      hz *= std::pow(2.0, semis / 12.0);
    }
    double s;
    if (v.wave == Wave::Noise) {
      s = white();
    } else {
      s = Oscillator(v.wave, phase, v.duty);
      // The mean of the two oscillators, not their sum, keeps the sample within -1..1.
      if (v.detune != 0) s = 0.5 * (s + Oscillator(v.wave, phase2, v.duty));
      s = s * (1 - v.noise) + white() * v.noise;
    }
    // The phase is accumulated step by step, so a changing pitch bends the wave without a jump.
    phase += hz / kRate;
    phase2 += hz * detune / kRate;
    // Filtering comes before the envelope, so the release still brings the filtered sound down
    // towards zero.
    for (Biquad& f : filters) s = f.Step(s);
    s *= Envelope(v, t, n.length) * v.volume * n.velocity;
    std::size_t at = first + i;
    if (ring) {
      // The modulo is taken per sample, so even a tail longer than the whole song wraps correctly.
      at %= out.size();
    } else if (at >= out.size()) {
      break;
    }
    out[at] += s;
  }
}

// "C4", "F#3", "Bb5" to Hz (A4 = 440).
bool NoteHz(const std::string& name, double& hz) {
  // Returns false instead of throwing, because Pitch then tries the text as a frequency.
  if (name.size() < 2) return false;
  // Semitones above the C of the same octave, which is why A is 9 and C is 0.
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return false;
  int semitone = base[letter - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  // Exactly one octave digit must remain. For "C#" the length test fails first, so name[i] is not
  // used as a digit.
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  const int octave = name[i] - '0';
  // C4 is 60 and A4 is 69. An accidental may cross the octave: "Cb4" gives 60 - 1 = 59, the same
  // as "B3".
  const int midi = (octave + 1) * 12 + semitone;
  hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

// The whole text must be a number: "5s" is refused because reading stops before its end. The
// classic locale fixes the point as the decimal mark on every machine.
double Number(const std::string& text, const std::string& what) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double value;
  if (!(in >> value) || !in.eof() || !std::isfinite(value)) throw RecipeError("bad number '" + text + "' for " + what);
  return value;
}

// Accepts a note name or plain Hz, so "A4" and "440" are the same pitch. Frequencies above 22050
// Hz, half the sample rate, are refused.
double Pitch(const std::string& text) {
  double hz;
  if (NoteHz(text, hz)) return hz;
  hz = Number(text, "a pitch");
  if (hz <= 0 || hz > kRate / 2) throw RecipeError("pitch '" + text + "' out of range");
  return hz;
}

void SetVoiceParam(Voice& v, const std::string& key, const std::string& value) {
  static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},
                                                    {"triangle", Wave::Triangle},
                                                    {"square", Wave::Square},
                                                    {"saw", Wave::Saw},
                                                    {"noise", Wave::Noise}};
  // Maps a setting's name to the member it fills; a new numeric setting needs a field, an entry
  // here and, where it has limits, a check below.
  static const std::map<std::string, double Voice::*> numbers = {
      {"volume", &Voice::volume},   {"attack", &Voice::attack},       {"decay", &Voice::decay},
      {"sustain", &Voice::sustain}, {"release", &Voice::release},     {"duty", &Voice::duty},
      {"sweep", &Voice::sweep},     {"sweeptime", &Voice::sweepTime}, {"noise", &Voice::noise},
      {"detune", &Voice::detune},   {"vibrato", &Voice::vibrato},     {"vibratorate", &Voice::vibratoRate},
      {"lowpass", &Voice::lowpass}, {"highpass", &Voice::highpass},   {"q", &Voice::q}};
  if (key == "wave") {
    auto it = waves.find(value);
    if (it == waves.end()) throw RecipeError("unknown wave '" + value + "'");
    v.wave = it->second;
  } else if (key == "note") {
    // Called only for its check, so a bad note is reported on the line that sets it.
    Pitch(value);
    v.note = value;
  } else if (auto it = numbers.find(key); it != numbers.end()) {
    v.*(it->second) = Number(value, key);
  } else {
    throw RecipeError("unknown voice setting '" + key + "'");
  }
  // The whole voice is checked after every setting. It was valid before, so the key just set is
  // the one at fault and the message can name it.
  if (v.attack < 0 || v.decay < 0 || v.release < 0 || v.sweepTime < 0 || v.lowpass < 0 || v.highpass < 0 ||
      v.vibratoRate < 0 || v.volume < 0)
    throw RecipeError("'" + key + "' must not be negative");
  if (v.q <= 0) throw RecipeError("'q' must be above 0");
  // These three are pulled into range instead of refused. The duty limits keep a square wave from
  // turning into a constant.
  v.sustain = std::clamp(v.sustain, 0.0, 1.0);
  v.noise = std::clamp(v.noise, 0.0, 1.0);
  v.duty = std::clamp(v.duty, 0.01, 0.99);
}

// Holds either music or a sound effect. A tempo above 0 marks music, and Parse refuses a mixture
// of the two.
struct Recipe {
  std::map<std::string, Voice> voices;
  std::vector<Note> notes;  // sound effects: times in seconds
  // Keyed by voice name, so a voice has one pattern, and further 'pattern' lines for it are
  // appended.
  std::map<std::string, std::vector<std::string>> patterns;
  // Voices in the order their patterns first appear. It fixes the order of the notes and with it
  // each note's noise seed.
  std::vector<std::string> patternOrder;
  double tempo = 0;  // beats per minute; set for music
  int stepsPerBeat = 4;
  int beatsPerBar = 4;
  int bars = 0;
  double normalize = 0.8;  // peak of the result
  double length = 0;       // sound effects: 0 = up to the last release
  double echoDelay = 0, echoFeedback = 0;
};

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Reads one command a line, then checks what only the whole recipe can show. A voice must be
// defined above the first note or pattern that uses it.
Recipe Parse(std::istream& in) {
  Recipe r;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    try {
      // A comment starts at a '#' that begins a word; inside a word it is a sharp ("C#4").
      for (std::size_t at = 0; (at = line.find('#', at)) != std::string::npos; ++at) {
        // "C#4 # lead" keeps "C#4", since only the second sign follows a space.
        if (at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1]))) {
          line.erase(at);
          break;
        }
      }
      const auto w = Words(line);
      if (w.empty()) continue;
      const std::string& cmd = w[0];
      // The count includes the command word itself: need(2) asks for one value.
      auto need = [&](std::size_t n) {
        if (w.size() != n) throw RecipeError("'" + cmd + "' takes " + std::to_string(n - 1) + " value(s)");
      };
      if (cmd == "voice") {
        if (w.size() < 2) throw RecipeError("'voice' needs a name");
        // Naming a voice again amends it, and notes already placed change too because they point
        // to the same voice.
        Voice& v = r.voices[w[1]];
        for (std::size_t i = 2; i < w.size(); ++i) {
          const auto eq = w[i].find('=');
          if (eq == std::string::npos) throw RecipeError("expected key=value, got '" + w[i] + "'");
          SetVoiceParam(v, w[i].substr(0, eq), w[i].substr(eq + 1));
        }
      } else if (cmd == "note") {
        // note VOICE START LENGTH PITCH [VELOCITY]
        if (w.size() != 5 && w.size() != 6) throw RecipeError("'note' takes voice, start, length, pitch [, velocity]");
        auto it = r.voices.find(w[1]);
        if (it == r.voices.end()) throw RecipeError("unknown voice '" + w[1] + "'");
        const double start = Number(w[2], "start"), length = Number(w[3], "length");
        if (start < 0 || length <= 0) throw RecipeError("a note needs a start >= 0 and a length > 0");
        const double velocity = w.size() == 6 ? Number(w[5], "velocity") : 1.0;
        r.notes.push_back({&it->second, start, length, Pitch(w[4]), velocity});
      } else if (cmd == "pattern") {
        if (w.size() < 2) throw RecipeError("'pattern' needs a voice");
        if (!r.voices.count(w[1])) throw RecipeError("unknown voice '" + w[1] + "'");
        // Asked before the next line, whose [] creates the entry.
        if (!r.patterns.count(w[1])) r.patternOrder.push_back(w[1]);
        auto& steps = r.patterns[w[1]];
        for (std::size_t i = 2; i < w.size(); ++i) {
          if (w[i] == "|") continue;  // a bar line, for the reader only
          // "TOKEN*N" is the token N times ("-*7" holds a note seven more steps).
          const auto star = w[i].find('*');
          if (star == std::string::npos) {
            steps.push_back(w[i]);
            continue;
          }
          const double times = Number(w[i].substr(star + 1), "a repeat count");
          // Only whole counts from 1 to 1024 are taken, and "*4" is refused because it names no
          // token.
          if (star == 0 || times < 1 || times > 1024 || times != std::floor(times))
            throw RecipeError("bad repeat '" + w[i] + "'");
          steps.insert(steps.end(), static_cast<std::size_t>(times), w[i].substr(0, star));
        }
      } else if (cmd == "tempo") {
        need(2);
        r.tempo = Number(w[1], "tempo");
        if (r.tempo < 20 || r.tempo > 400) throw RecipeError("tempo out of range");
      } else if (cmd == "grid") {
        // grid BEATS_PER_BAR STEPS_PER_BEAT
        need(3);
        r.beatsPerBar = static_cast<int>(Number(w[1], "beats per bar"));
        r.stepsPerBeat = static_cast<int>(Number(w[2], "steps per beat"));
        if (r.beatsPerBar < 1 || r.stepsPerBeat < 1 || r.beatsPerBar > 16 || r.stepsPerBeat > 16)
          throw RecipeError("grid out of range");
      } else if (cmd == "bars") {
        need(2);
        r.bars = static_cast<int>(Number(w[1], "bars"));
        if (r.bars < 1 || r.bars > 256) throw RecipeError("bars out of range");
      } else if (cmd == "normalize") {
        need(2);
        r.normalize = Number(w[1], "normalize");
        if (r.normalize <= 0 || r.normalize > 0.99) throw RecipeError("normalize must be in (0, 0.99]");
      } else if (cmd == "length") {
        need(2);
        r.length = Number(w[1], "length");
        if (r.length <= 0 || r.length > kMaxSoundSeconds) throw RecipeError("length must be in (0, 1.5]");
      } else if (cmd == "echo") {
        // echo DELAY_SECONDS FEEDBACK
        need(3);
        r.echoDelay = Number(w[1], "echo delay");
        r.echoFeedback = Number(w[2], "echo feedback");
        if (r.echoDelay <= 0 || r.echoDelay > 1 || r.echoFeedback < 0 || r.echoFeedback >= 0.9)
          throw RecipeError("echo out of range");
      } else {
        throw RecipeError("unknown command '" + cmd + "'");
      }
    } catch (const RecipeError& e) {
      // Adds the line number, counted from 1, to whatever went wrong while reading this line.
      throw RecipeError("line " + std::to_string(number) + ": " + e.what());
    }
  }
  const bool music = r.tempo > 0;
  // Fails when just one of the two is given; a sound effect has neither.
  if (music != (r.bars > 0)) throw RecipeError("music needs both 'tempo' and 'bars'");
  if (music && !r.notes.empty()) throw RecipeError("music places its notes with 'pattern', not 'note'");
  if (!music && !r.patterns.empty()) throw RecipeError("'pattern' needs 'tempo' and 'bars'");
  if (r.notes.empty() && r.patterns.empty()) throw RecipeError("the recipe plays nothing");
  return r;
}

// Turns every pattern into notes over the whole song; a pattern shorter than the song repeats.
void PlacePatterns(Recipe& r) {
  // At tempo 120 with 4 steps a beat a step lasts 0.125 s, and 8 bars of 4 beats make 128 steps.
  const double step = 60.0 / r.tempo / r.stepsPerBeat;
  const int songSteps = r.bars * r.beatsPerBar * r.stepsPerBeat;
  for (const std::string& name : r.patternOrder) {
    const Voice& voice = r.voices.at(name);
    const auto& steps = r.patterns.at(name);
    // An empty pattern would make the modulo below divide by zero.
    if (steps.empty()) continue;
    for (int s = 0; s < songSteps; ++s) {
      const std::string& token = steps[static_cast<std::size_t>(s) % steps.size()];
      // '.' is a rest. A '-' has already been counted into the note before it, so it starts
      // nothing: "C4 - - ." at 0.125 s a step is one note of 0.375 s.
      if (token == "." || token == "-") continue;
      // The note holds over the '-' tokens after it.
      int held = 1;
      while (s + held < songSteps && steps[static_cast<std::size_t>(s + held) % steps.size()] == "-") ++held;
      double velocity = 1.0;
      std::string pitches = token;
      if (token == "x" || token == "X") {
        // Only the trigger tokens differ in loudness, 0.6 for "x" and 1 for "X"; written pitches
        // play at 1.
        velocity = token == "x" ? 0.6 : 1.0;
        pitches = voice.note;
      }
      // Chords join pitches with '+'.
      std::size_t begin = 0;
      // "C4+E4+G4" becomes three notes with the same start and length. An empty part, as in "C4+",
      // reaches Pitch as empty text and is refused.
      for (;;) {
        const std::size_t plus = pitches.find('+', begin);
        const std::string one = pitches.substr(begin, plus == std::string::npos ? std::string::npos : plus - begin);
        try {
          r.notes.push_back({&voice, s * step, held * step, Pitch(one), velocity});
        } catch (const RecipeError& e) {
          throw RecipeError("pattern '" + name + "': " + e.what());
        }
        if (plus == std::string::npos) break;
        begin = plus + 1;
      }
    }
  }
}

// Renders the notes, then applies echo, end fade and peak level, in that order. For music it adds
// the pattern notes to the recipe itself, so a recipe must be mixed only once.
std::vector<double> Mix(Recipe& r) {
  const bool music = r.tempo > 0;
  std::size_t samples;
  if (music) {
    PlacePatterns(r);
    // The ring is exactly the song: 8 bars of 4 beats at tempo 120 last 16 s, or 705600 samples.
    samples = static_cast<std::size_t>(std::llround(r.bars * r.beatsPerBar * 60.0 / r.tempo * kRate));
  } else {
    double end = r.length;
    if (end <= 0) {
      // Without a given length the sound runs to its last release plus three echo delays, up to
      // the cap. A note at 0.2 s, held 0.3 s with release 0.05 s, ends at 0.55 s; an echo of 0.1 s
      // makes that 0.85 s.
      for (const Note& n : r.notes) end = std::max(end, n.start + n.length + n.voice->release);
      if (r.echoDelay > 0) end += r.echoDelay * 3;
      end = std::min(end, kMaxSoundSeconds);
    }
    samples = static_cast<std::size_t>(end * kRate);
  }
  // At least one sample, so the ring's modulo never divides by zero.
  std::vector<double> out(std::max<std::size_t>(samples, 1), 0.0);
  std::uint32_t seed = 1;
  // Seeds follow the order of the notes, so a note inserted early changes the noise of those after
  // it.
  for (const Note& n : r.notes) Render(n, seed++, out, music);
  if (r.echoDelay > 0) {
    // A feedback delay; music runs it twice round the ring so the echoes of the end land in the start.
    const auto delay = static_cast<std::size_t>(r.echoDelay * kRate);
    // The echoes are kept apart from the dry sound, so a second pass reads the same dry samples
    // again.
    std::vector<double> wet(out.size(), 0.0);
    const int passes = music ? 2 : 1;
    for (int p = 0; p < passes; ++p) {
      for (std::size_t i = 0; i < out.size(); ++i) {
        if (music) {
          // Adding the size before subtracting keeps the unsigned index from going below zero:
          // with 10 samples, delay 3 and i = 1 it gives 8. The inner modulo allows a delay longer
          // than the song.
          const std::size_t from = (i + out.size() - delay % out.size()) % out.size();
          // Assigned, not added, so the second pass replaces the first and counts no echo twice.
          // It finds the end of wet already filled.
          wet[i] = r.echoFeedback * (out[from] + wet[from]);
        } else if (i >= delay) {
          // Reading wet back in makes the echoes repeat: a feedback of 0.5 gives 0.5, 0.25, 0.125
          // and so on.
          wet[i] = r.echoFeedback * (out[i - delay] + wet[i - delay]);
        }
      }
    }
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += wet[i];
  }
  // Music is left out, because a fade would put a gap into the loop.
  if (!music && out.size() > 64) {
    // A short fade at the very end, so a cut tail never clicks.
    const std::size_t fade = std::min<std::size_t>(out.size() / 4, kRate / 200);
    for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<double>(i) / fade;
  }
  double peak = 0;
  for (double s : out) peak = std::max(peak, std::abs(s));
  // Scaling comes last, so the peak is exact whatever the echo or the overlapping notes added up
  // to: a peak of 2.5 with normalize 0.8 scales by 0.32. Silence is left alone, as its peak would
  // divide by zero.
  if (peak > 0)
    for (double& s : out) s *= r.normalize / peak;
  return out;
}

// Builds the whole file in memory before it touches the disk. Numbers go out byte by byte, lowest
// first as WAV requires, whatever the machine's own order.
void WriteWav(const std::string& path, const std::vector<double>& samples) {
  std::vector<char> bytes;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](std::uint16_t v) {
    bytes.push_back(static_cast<char>(v & 0xff));
    bytes.push_back(static_cast<char>(v >> 8));
  };
  const auto data = static_cast<std::uint32_t>(samples.size() * 2);
  bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
  // The size counts everything after this field: 36 more header bytes and the samples. One second
  // has 88200 data bytes, so 88236 is written.
  u32(36 + data);
  bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  // Bytes per second, followed by the bytes per sample frame and the bits per sample; all three
  // must agree with the 16-bit mono data.
  u32(kRate * 2);
  u16(2);
  u16(16);
  bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
  u32(data);
  for (double s : samples) {
    // Scaling by 32767 keeps both ends inside 16 bits; 0.8 becomes 26214.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
    u16(static_cast<std::uint16_t>(v));
  }
  // Written beside the target and renamed, so a failed run never leaves half a file for the encoder.
  const std::string temp = path + ".tmp";
  {
    // The inner block closes the stream, and so flushes it, before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("can not write '" + temp + "'");
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) throw std::runtime_error("can not replace '" + path + "'");
}

}  // namespace

// Returns 2 for wrong usage and 1 for a recipe or file that fails, with the reason on the error
// stream.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ashgrave-synth RECIPE.txt OUTPUT.wav\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1]);
    if (!in) throw std::runtime_error("can not read the recipe");
    Recipe recipe = Parse(in);
    // Mix finishes before WriteWav starts, so a faulty recipe leaves an existing output file as it
    // was.
    WriteWav(argv[2], Mix(recipe));
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
