// Prose from word lists: words drawn by a Zipf law (a few words carry most
// of a real text), sentences of varied length with commas, capitals where
// the script has them in ASCII, paragraphs. Chinese is written without
// spaces; the emoji text is English with emoji groups between the words.
#include "Inputs.h"

#include "SplitMix64.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>

namespace zkv_bench {
namespace {

using Random = zkv_test::SplitMix64;

// Splits at any white space and keeps order and duplicates. Both matter to Zipf, where the
// position sets the weight and a repeated word is drawn from each of its places.
std::vector<std::string> Split(const char *words) {
  std::vector<std::string> out;
  std::istringstream in(words);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// UTF-8 characters of a string, one by one.
std::vector<std::string> Characters(const std::string &s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    // The lead byte gives the length: 0xC3 starts two bytes, 0xE4 three, 0xF0 four. Any byte below
    // 0xC0 counts as one, so the loop moves on even from a stray continuation byte.
    size_t len = 1;
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    if (lead >= 0xF0) len = 4;
    else if (lead >= 0xE0) len = 3;
    else if (lead >= 0xC0) len = 2;
    out.push_back(s.substr(i, len));
    i += len;
  }
  return out;
}

// How many entries at the head of a list count as function words. Lists no longer than this, such
// as the skin tones, are drawn by rank alone.
constexpr size_t kFunctionWords = 40;

// Draws list entries with weight 1 / (rank + 1), content words aside.
class Zipf {
 public:
  // Stores running sums of the weights: three items give 1, 1.5 and 1.833. The list must not be
  // empty, because Draw reads the last sum.
  explicit Zipf(std::vector<std::string> items) : items_(std::move(items)) {
    double sum = 0;
    for (size_t i = 0; i < items_.size(); ++i) cumulative_.push_back(sum += 1.0 / static_cast<double>(i + 1));
  }
  const std::string &Draw(Random &random) const {
    // Beyond the first kFunctionWords entries the words are content words:
    // drawn about half the time, evenly, as in running text.
    if (items_.size() > kFunctionWords && random.Chance(45)) {
      return items_[kFunctionWords + random.Below(items_.size() - kFunctionWords)];
    }
    // The shift leaves 53 bits, which a double holds exactly; dividing by 2^53 gives a value from
    // 0 to just below 1, which is then scaled to the sum of all weights. This branch covers the
    // whole list, so content words can come from here too.
    const double u = static_cast<double>(random.Next() >> 11) / 9007199254740992.0 * cumulative_.back();
    // Finds the first running sum above u. With sums 1, 1.5 and 1.833, a u of 0.4 picks item 0 and
    // 1.2 picks item 1.
    const size_t i = std::upper_bound(cumulative_.begin(), cumulative_.end(), u) - cumulative_.begin();
    // Should rounding lift u to the full sum, the search ends past the list; the last item is
    // taken then.
    return items_[std::min(i, items_.size() - 1)];
  }

 private:
  std::vector<std::string> items_;
  std::vector<double> cumulative_;
};

// Order matters: the first kFunctionWords entries are the function words, here up to "all", and
// content words start at "there". Each row but the last ends in a space, without which its last
// word would fuse with the next row's first.
const char kEnglishWords[] =
    "the of and to a in is it you that he was for on are with as I his they be at one have this from or had by "
    "not word but what some we can out other were all there when up use your how said an each she which do "
    "their time if will way about many then them write would like so these her long make thing see him two "
    "has look more day could go come did number sound no most people my over know water than call first who "
    "may down side been now find any new work part take get place made live where after back little only "
    "round man year came show every good me give our under name very through just form sentence great think "
    "say help low line differ turn cause much mean before move right boy old too same tell does set three "
    "want air well also play small end put home read hand port large spell add even land here must big high "
    "such follow act why ask men change went light kind off need house picture try us again animal point "
    "mother world near build self earth father government information development understanding "
    "responsibility international particularly nevertheless";
// Words of the mostly-ASCII English text that carry typography or loans.
const char kEnglishTypography[] =
    "don’t it’s “well” café naïve — … résumé that’s “yes,” can’t they’re São ’90s façade";

// Typographic apostrophes do not split a word, so "c’est" is one entry.
const char kFrenchWords[] =
    "de la le et les des en un du une que est pour qui dans par plus pas au sur ne se ce il sont à été avec "
    "son aux ou mais comme leur nous elle très où être même après déjà ça année été première général "
    "français société développement système problème numéro période élève fenêtre forêt côté âge où "
    "théâtre château garçon leçon reçu naïf noël cœur sœur œuvre île goût août hôtel bientôt peut-être "
    "c’est qu’il l’on d’un jusqu’à aujourd’hui entre encore toujours aussi bien faire temps monde pays "
    "gouvernement histoire question enfant homme femme ville président européenne économique répondre "
    "créer préféré déclaré révolution éducation sécurité";

// Some words stand here twice, such as "человек" and "время", and are drawn more often for it.
const char kRussianWords[] =
    "и в не на я что он с это как а то все она так его но да ты к у же вы за бы по только ее мне было вот "
    "от меня еще нет о из ему теперь когда даже ну вдруг ли если уже или ни быть был него до вас нибудь "
    "опять уж вам ведь там потом себя ничего ей может они тут где есть надо ней для мы тебя их чем была "
    "сам без будто чего раз тоже себе под будет тогда кто этот того потому этого какой совсем ним здесь "
    "этом один почти мой тем чтобы нее сейчас были куда зачем всех никогда можно при наконец два об "
    "другой хоть после над больше тот через эти нас про всего них какая много разве три эту моя "
    "человек время жизнь работа город страна вопрос история решение сегодня говорил посмотрел "
    "вернулся дорога несколько большой хороший последний русский главный молодой общественный "
    "человек время жизнь работа государство правительство необходимо развития возможность "
    "Россия Москва общество деятельность информации экономики существует представляет значительно";

const char kArabicWords[] =
    "في من على أن إلى التي الذي عن هذا مع كان ما لا هذه قد ثم كل بين أو بعد وقد الله يوم عام حتى إذا كما "
    "لم عند وهو غير أي العالم الحكومة الناس المدينة الكتاب اللغة العربية الدولة الأمم المتحدة الرئيس "
    "الوزراء مجلس خلال منذ حيث وفي كانت ذلك أكثر لها بعض وكان وزير العام المجتمع التنمية الاقتصادية "
    "والثقافة التعليم الجامعة المستقبل السلام الإنسان الحياة الأرض السماء البحر الماء الشمس القمر "
    "المعلومات والمجتمع الاقتصاد المختلفة المدارس الطلاب المستشفى الحكومية السياسية العلاقات "
    "يكون تكون يمكن قال وقال أيضا فقط جدا هناك هنا الآن اليوم أمس غدا";

// Frequent Chinese characters, most frequent first.
const char kChineseCharacters[] =
    "的一是不了人我在有他这中大来上个国到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可她里"
    "后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面公同三已老从动"
    "两长知民样现分将外但身些与高意进把法此实回二理美点月明其种声全工己话儿者向情部正名定女问力机给等几"
    "很业最间新什打便位因重被走电四第门相次东政海口使教西再平真听世气信北少关并内加化由却代军产入先山五"
    "太水万市眼体别处总才场师书比住员九笑性通目华报立马命张活难神数件安表原车白应路期叫死常提感金何更反"
    "合放做系计或司利受光王果亲界及今京务制解各任至清物台象记边共风战干接它许八特觉望直服毛林题建南度统"
    "色字请交爱让认算论百吃义科怎元社术结六功指思非流每青管夫连远资队跟带花快条院变联言权往展该领传近留"
    "红治决周保达办运武半候七必城父强步完革深区即求品士转量空甚众技轻程告江语英基派满式李息写呢识极令黄";

const char kEmojis[] =
    "😀 😂 🤣 😊 😍 🥰 😘 😎 🤔 😴 😭 😡 👍 👎 👏 🙏 💪 👀 🎉 🎂 🍕 🍔 🍺 ☕ 🌍 🌞 🌧 ⭐ 🔥 💧 🌸 🌹 🍀 "
    "🐶 🐱 🦊 🐼 🦄 🚀 ✈ 🚗 🏠 💻 📱 📷 🎵 🎮 ⚽ 🏆 💯 ❤ 💔 💙 💚 💛 ✨ ✅ ❌ ⚠ 🤷 🙌 😅 😉 🤗 🥳";
// These modifiers are kept apart from the emojis because they are added straight after one, with
// no space between.
const char kSkinTones[] = "🏻 🏼 🏽 🏾 🏿";
// Each entry is several code points held together by zero-width joiners. Split cuts at spaces
// only, so the sequences stay whole.
const char kEmojiFamilies[] = "👨‍👩‍👧 👩‍💻 🏳️‍🌈 👨‍🍳 🧑‍🚀 ❤️‍🔥";

// Changes ASCII letters only: "the" becomes "The", while "été" and Cyrillic words start with a
// byte outside a to z and stay as they are.
std::string Capitalised(std::string word) {
  if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return word;
}

// Sentences of words separated by spaces, for the scripts that have them.
class WordProse {
 public:
  // Copies the pointers, not the texts, so these must outlive the object, as string literals do.
  // The stops array itself may go once the constructor returns.
  WordProse(Zipf words, const char *comma, const char *stops[3]) : words_(std::move(words)), comma_(comma) {
    for (int i = 0; i < 3; ++i) stops_[i] = stops[i];
  }
  // Needed because MakeProse destroys the derived classes through a pointer to this base.
  virtual ~WordProse() = default;

  void Sentence(Random &random, std::string &out) {
    // Gives 4 to 20 words. Adding two draws makes middle lengths more common than the extremes,
    // which a single draw would not.
    const size_t count = 4 + random.Below(9) + random.Below(9);
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) out += ' ';
      std::string word = Word(random);
      out += i == 0 ? Capitalised(word) : word;
      // The last word gets no comma, as the stop follows it directly.
      if (i + 1 < count && random.Chance(9)) out += comma_;
    }
    const size_t kind = random.Below(100);
    // Of 100 values, 88 give the first stop, 8 the second and 4 the third.
    out += kind < 88 ? stops_[0] : kind < 96 ? stops_[1] : stops_[2];
  }

 protected:
  // The one step that derived classes replace; length, commas, capitals and stops stay with
  // Sentence.
  virtual std::string Word(Random &random) { return words_.Draw(random); }
  Zipf words_;

 private:
  const char *comma_;
  const char *stops_[3];
};

class TypographicEnglish : public WordProse {
 public:
  using WordProse::WordProse;

 private:
  std::string Word(Random &random) override {
    if (random.Chance(3)) return extras_.Draw(random);
    return words_.Draw(random);
  }
  Zipf extras_{Split(kEnglishTypography)};
};

class EmojiEnglish : public WordProse {
 public:
  using WordProse::WordProse;

 private:
  // Returns the word and its emojis as one string with spaces inside. Sentence therefore counts
  // them as one word, capitalises the leading word and puts a comma after the last emoji.
  std::string Word(Random &random) override {
    std::string word = words_.Draw(random);
    if (!random.Chance(35)) return word;
    const size_t group = 1 + random.Below(3);
    for (size_t i = 0; i < group; ++i) {
      word += ' ';
      if (random.Chance(10)) {
        word += families_.Draw(random);
        // A joined sequence gets neither a skin tone nor a variation selector.
        continue;
      }
      word += emojis_.Draw(random);
      // Added without a space so that it applies to the emoji just written. The selector is
      // considered only when no tone was added, so an emoji never gets both.
      if (random.Chance(12)) word += tones_.Draw(random);
      else if (random.Chance(8)) word += "\xEF\xB8\x8F";  // variation selector 16
    }
    return word;
  }
  Zipf emojis_{Split(kEmojis)};
  Zipf tones_{Split(kSkinTones)};
  Zipf families_{Split(kEmojiFamilies)};
};

// Writes one to three clauses of 4 to 15 characters each, joined by the full-width comma. Nothing
// is put between characters, and the stops are full-width with the same 88, 8 and 4 split as in
// WordProse.
void ChineseSentence(const Zipf &characters, Random &random, std::string &out) {
  const size_t clauses = 1 + random.Below(3);
  for (size_t c = 0; c < clauses; ++c) {
    if (c > 0) out += "，";
    const size_t count = 4 + random.Below(12);
    for (size_t i = 0; i < count; ++i) out += characters.Draw(random);
  }
  const size_t kind = random.Below(100);
  out += kind < 88 ? "。" : kind < 96 ? "？" : "！";
}

// Cuts at size on a character boundary and pads with spaces to size.
std::string Fit(std::string text, size_t size) {
  size_t cut = std::min(size, text.size());
  while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  text.append(size - cut, ' ');
  return text;
}

}  // namespace

const std::vector<ScriptInfo> &Scripts() {
  static const std::vector<ScriptInfo> scripts = {
      {Script::ASCII, "ASCII"},     {Script::English, "English"}, {Script::French, "French"},
      {Script::Russian, "Russian"}, {Script::Arabic, "Arabic"},   {Script::Chinese, "Chinese"},
      {Script::Emoji, "Emoji"},
  };
  return scripts;
}

std::string MakeProse(Script script, size_t size) {
  // The fixed seed makes the text repeatable, with a separate stream for each script. Any added,
  // removed or reordered draw changes the text after it, and so does renumbering Script. Size
  // plays no part in the draws, so a short text matches the start of a longer one up to the cut.
  Random random(0x5A4B5600u + static_cast<uint64_t>(script));
  const char *latinStops[3] = {".", "?", "!"};
  const char *arabicStops[3] = {".", "؟", "!"};
  std::unique_ptr<WordProse> prose;
  const char *comma = ",";
  switch (script) {
    case Script::ASCII:
      prose = std::make_unique<WordProse>(Zipf(Split(kEnglishWords)), ",", latinStops);
      break;
    case Script::English:
      prose = std::make_unique<TypographicEnglish>(Zipf(Split(kEnglishWords)), ",", latinStops);
      break;
    case Script::French:
      prose = std::make_unique<WordProse>(Zipf(Split(kFrenchWords)), ",", latinStops);
      break;
    case Script::Russian:
      prose = std::make_unique<WordProse>(Zipf(Split(kRussianWords)), ",", latinStops);
      break;
    case Script::Arabic:
      comma = "،";
      prose = std::make_unique<WordProse>(Zipf(Split(kArabicWords)), comma, arabicStops);
      break;
    case Script::Emoji:
      prose = std::make_unique<EmojiEnglish>(Zipf(Split(kEnglishWords)), ",", latinStops);
      break;
    // Leaves prose null, which the loop below takes as the sign to write Chinese. A new script
    // without its own case would come out as Chinese too.
    case Script::Chinese:
      break;
  }
  const Zipf characters(Characters(kChineseCharacters));
  std::string text;
  // The loop stops only after a whole paragraph, so the text usually runs past size; the extra
  // room saves some regrowth.
  text.reserve(size + 256);
  while (text.size() < size) {
    // Three to seven sentences make a paragraph.
    const size_t sentences = 3 + random.Below(5);
    for (size_t i = 0; i < sentences; ++i) {
      if (prose) {
        // Sentences are parted by a space only in the scripts that use spaces; Chinese ones follow
        // each other directly.
        if (i > 0) text += ' ';
        prose->Sentence(random, text);
      } else {
        ChineseSentence(characters, random, text);
      }
    }
    text += '\n';
  }
  // Trims the overshoot of the last paragraph, so the text may end in the middle of a word. For
  // size 0 the loop never ran and the result is empty.
  return Fit(std::move(text), size);
}

}  // namespace zkv_bench
